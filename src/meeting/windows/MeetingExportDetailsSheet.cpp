#include "meeting/windows/MeetingExportDetailsSheet.h"

#include "product/L10n.h"
#include "ui/controls/PortalField.h"
#include "ui/controls/PortalPill.h"
#include "ui/controls/PortalText.h"
#include "ui/surfaces/PortalSurface.h"
#include "ui/tokens/PortalColor.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The note's field: the text in the design's ink on the card colour inside
// a rounded border, like the one-line fields beside it.
class NoteField final : public QPlainTextEdit {
public:
    NoteField()
    {
        setFrameShape(QFrame::NoFrame);
        viewport()->setAutoFillBackground(false);
        setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
        setViewportMargins(8, 4, 8, 4);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const QColor ink = Portal::color(Portal::Tokens::ink1).resolve(this);
        if (palette().color(QPalette::Text) != ink) {
            QPalette inked = palette();
            inked.setColor(QPalette::Text, ink);
            setPalette(inked);
        }
        QPlainTextEdit::paintEvent(event);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QPlainTextEdit::resizeEvent(event);
        update();
    }
};

// Draws the note field's rounded surface behind it.
class NoteFrame final : public QWidget {
public:
    explicit NoteFrame(QPlainTextEdit* field)
        : m_field(field)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->addWidget(field);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto border = m_field->hasFocus() ? Portal::Tokens::green : Portal::Tokens::lineStrong;
        PortalSurface::paint(painter, QRectF(rect()), 8, Portal::color(Portal::Tokens::card).resolve(this),
                             Portal::color(border).resolve(this));
    }

private:
    QPlainTextEdit* m_field;
};

QWidget* captioned(const QString& caption, QWidget* field)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(new PortalText(L10n::show(caption), Portal::TextStyle::secondary,
                                     Portal::color(Portal::Tokens::ink2)));
    layout->addWidget(field);
    field->setAccessibleName(L10n::show(caption));
    return column;
}

}

MeetingExportDetailsSheet::MeetingExportDetailsSheet(MeetingExportDetailsBinding details, std::function<void()> onDone,
                                                     QWidget* parent)
    : QWidget(parent)
    , m_details(std::move(details))
    , m_title(new PortalField)
    , m_participants(new PortalField)
    , m_about(new NoteField)
    , m_done(new PortalPill(u"Done"_s, PortalPill::Kind::green, PortalControlSize::small))
{
    setFixedWidth(width);
    const MeetingExportDetails current = m_details.read ? m_details.read() : MeetingExportDetails();
    m_title->setText(current.title);
    m_participants->setText(current.participants);
    m_about->setPlainText(current.about);
    m_about->setFont(Portal::TextStyle::body.font());
    m_about->setTabChangesFocus(true);
    m_about->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    auto* title = new PortalText(L10n::show(u"Meeting details"_s), Portal::TextStyle::sectionHead,
                                 Portal::color(Portal::Tokens::ink1));
    title->setAccessibleDescription(u"heading"_s);
    layout->addWidget(title);
    layout->addWidget(captioned(u"Meeting title"_s, m_title));
    layout->addWidget(captioned(u"Participants"_s, m_participants));
    layout->addWidget(captioned(u"About"_s, new NoteFrame(m_about)));
    m_about->setAccessibleName(L10n::show(u"About"_s));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_done);
    layout->addLayout(row);

    connect(m_title, &QLineEdit::textChanged, this, [this] { write(); });
    connect(m_participants, &QLineEdit::textChanged, this, [this] { write(); });
    connect(m_about, &QPlainTextEdit::textChanged, this, [this] {
        write();
        fitAbout();
    });
    connect(m_title, &QLineEdit::returnPressed, m_done, &QAbstractButton::click);
    connect(m_participants, &QLineEdit::returnPressed, m_done, &QAbstractButton::click);
    connect(m_done, &QAbstractButton::clicked, this, [onDone = std::move(onDone)] {
        if (onDone)
            onDone();
    });
    fitAbout();
}

void MeetingExportDetailsSheet::write()
{
    if (m_details.write)
        m_details.write({.title = m_title->text(), .participants = m_participants->text(), .about = m_about->toPlainText()});
}

// The note grows downwards with its text up to three lines, then scrolls.
void MeetingExportDetailsSheet::fitAbout()
{
    const QFontMetricsF metrics(m_about->font());
    int lines = 0;
    for (QTextBlock block = m_about->document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    lines = std::clamp(lines, 1, aboutLines);
    const int frame = 8 + int(2 * m_about->document()->documentMargin());
    m_about->setFixedHeight(int(std::ceil(lines * metrics.lineSpacing())) + frame);
}

void MeetingExportDetailsSheet::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Portal::color(Portal::Tokens::bg).resolve(this));
}
