#include "meeting/windows/MeetingTranscriptView.h"

#include "meeting/transcript/MeetingTranscriptModel.h"
#include "meeting/windows/MeetingPane.h"
#include "meeting/windows/MeetingSpinner.h"
#include "product/L10n.h"
#include "ui/controls/IconButton.h"
#include "ui/controls/PortalField.h"
#include "ui/controls/PortalGlyph.h"
#include "ui/controls/PortalLink.h"
#include "ui/controls/PortalPill.h"
#include "ui/controls/PortalText.h"
#include "ui/tokens/PortalColor.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int inset = 20;

PortalText* text(const QString& shown, const Portal::TextStyle& style, const Portal::Token& colour)
{
    return new PortalText(shown, style, Portal::color(colour));
}

// A glyph of the design drawn in a token colour.
class Glyph final : public QWidget {
public:
    Glyph(QString name, const Portal::Token& colour, int side)
        : m_name(std::move(name))
        , m_colour(Portal::color(colour))
    {
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        PortalGlyph::paint(painter, m_name, QRectF(rect()), m_colour.resolve(this));
    }

private:
    QString m_name;
    DynamicColor m_colour;
};

// The speaker's name as a plain button: the name, then a pencil.
class SpeakerButton final : public QAbstractButton {
public:
    explicit SpeakerButton(const QString& label)
    {
        setText(label);
        setCursor(Qt::PointingHandCursor);
        setToolTip(L10n::show(u"Rename this speaker throughout the transcript"_s));
        setAccessibleDescription(L10n::show(u"Renames this speaker throughout the transcript."_s));
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(Portal::TextStyle::rowTitle.font());
        return QSize(int(std::ceil(metrics.horizontalAdvance(text()) + 6 + 12)),
                     int(std::ceil(Portal::TextStyle::rowTitle.lineHeight)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = Portal::color(Portal::Tokens::greenText).resolve(this);
        painter.setFont(Portal::TextStyle::rowTitle.font());
        painter.setPen(ink);
        const QFontMetricsF metrics(painter.font());
        const QString shown = metrics.elidedText(text(), Qt::ElideRight, std::max(0, width() - 18));
        painter.drawText(QRectF(0, 0, width() - 18, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
        const double x = metrics.horizontalAdvance(shown) + 6;
        PortalGlyph::paint(painter, u"pencil"_s, QRectF(x, (height() - 12) / 2.0, 12, 12), ink);
    }
};

}

MeetingTranscriptView::MeetingTranscriptView(MeetingTranscriptModel& model, std::function<bool(const QString&)> onCopy,
                                             std::function<void(const QString&)> onReveal, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_onCopy(std::move(onCopy))
    , m_onReveal(std::move(onReveal))
    , m_layout(new QVBoxLayout(this))
{
    setMinimumSize(minimumWidth, minimumHeight);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_shownMeeting = model.meetingID() ? std::optional(model.meetingID()->toString()) : std::nullopt;
    // Several announcements of one change rebuild once.
    const auto later = [this] {
        if (m_rebuildQueued)
            return;
        m_rebuildQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_rebuildQueued = false;
            rebuild();
        });
    };
    for (auto signal : {&MeetingTranscriptModel::plainTextChanged, &MeetingTranscriptModel::turnsChanged,
                        &MeetingTranscriptModel::speakersChanged, &MeetingTranscriptModel::attributionChanged,
                        &MeetingTranscriptModel::sourceSummaryChanged, &MeetingTranscriptModel::warningChanged,
                        &MeetingTranscriptModel::savedMeetingFolderChanged,
                        &MeetingTranscriptModel::reassignmentsChanged})
        connect(&model, signal, this, later);
    connect(&model, &MeetingTranscriptModel::meetingIDChanged, this, [this, later] {
        const std::optional<QString> now
            = m_model->meetingID() ? std::optional(m_model->meetingID()->toString()) : std::nullopt;
        if (now != m_shownMeeting) {
            m_shownMeeting = now;
            m_editingTurn.reset();
            m_speakerName.clear();
        }
        later();
    });
    rebuild();
}

void MeetingTranscriptView::rebuild()
{
    m_rebuildQueued = false;
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    m_copy = nullptr;
    m_reveal = nullptr;
    m_nameField = nullptr;
    if (!m_model)
        return;
    m_layout->addWidget(header());
    if (QWidget* box = warning())
        m_layout->addWidget(box);
    if (QWidget* status = attributionStatus())
        m_layout->addWidget(status);
    auto* divider = new MeetingPane(Portal::color(Portal::Tokens::line));
    divider->setFixedHeight(1);
    m_layout->addWidget(divider);
    m_layout->addWidget(transcript(), 1);
}

QWidget* MeetingTranscriptView::header()
{
    auto* block = new QWidget;
    auto* row = new QHBoxLayout(block);
    row->setContentsMargins(inset, inset, inset, 12);
    row->setSpacing(12);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* title = text(L10n::show(u"Meeting transcript"_s), Portal::TextStyle::sectionTitle, Portal::Tokens::ink1);
    title->setAccessibleDescription(u"heading"_s);
    column->addWidget(title);
    if (m_model->sourceSummary())
        column->addWidget(text(*m_model->sourceSummary(), Portal::TextStyle::caption, Portal::Tokens::ink2));
    if (m_model->savedMeetingFolder() && !m_model->isProvisional()) {
        m_reveal = new PortalLink(u"Show in Files"_s, true);
        const QString folder = m_model->savedMeetingFolder()->toLocalFile();
        connect(m_reveal, &QAbstractButton::clicked, this, [this, folder] {
            if (m_onReveal)
                m_onReveal(folder);
        });
        column->addWidget(m_reveal, 0, Qt::AlignLeft);
    }
    row->addLayout(column, 1);
    m_copy = new PortalPill(m_model->isProvisional() ? u"Copy microphone transcript"_s : u"Copy transcript"_s,
                            PortalPill::Kind::green);
    m_copy->setGlyph(u"copy"_s);
    m_copy->setEnabled(!m_model->plainText().trimmed().isEmpty());
    connect(m_copy, &QAbstractButton::clicked, this, &MeetingTranscriptView::copy);
    row->addWidget(m_copy, 0, Qt::AlignTop);
    return block;
}

QWidget* MeetingTranscriptView::warning()
{
    if (!m_model->warning())
        return nullptr;
    auto* outer = new QWidget;
    auto* outerLayout = new QVBoxLayout(outer);
    outerLayout->setContentsMargins(inset, 0, inset, 12);
    auto* box = new MeetingPane(Portal::color(Portal::Tokens::amberSoft));
    box->setRounded(8);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    row->addWidget(new Glyph(u"exclamation-circle"_s, Portal::Tokens::ink1, 16), 0, Qt::AlignTop);
    row->addWidget(text(*m_model->warning(), Portal::TextStyle::secondary, Portal::Tokens::ink1), 1);
    outerLayout->addWidget(box);
    return outer;
}

QWidget* MeetingTranscriptView::attributionStatus()
{
    using Attribution = MeetingTranscriptModel::Attribution;
    const Attribution attribution = m_model->attribution();
    if (attribution == Attribution::plain || attribution == Attribution::ready)
        return nullptr;
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(inset, 0, inset, 12);
    column->setSpacing(4);
    if (attribution == Attribution::unavailable) {
        column->addWidget(
            text(L10n::show(u"Speaker labels are unavailable."_s), Portal::TextStyle::secondary, Portal::Tokens::ink2));
        return block;
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new MeetingSpinner);
    row->addWidget(text(L10n::show(attribution == Attribution::findingSpeakers
                                       ? u"Identifying speakers…"_s
                                       : u"Finishing meeting app audio and speaker labels…"_s),
                        Portal::TextStyle::secondary, Portal::Tokens::ink2),
                   1);
    column->addLayout(row);
    if (m_copiedPreview)
        column->addWidget(
            text(L10n::show(u"Copied to the clipboard"_s), Portal::TextStyle::secondary, Portal::Tokens::ink2));
    return block;
}

QWidget* MeetingTranscriptView::transcript()
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new MeetingPane(Portal::color(Portal::Tokens::card));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(16);
    if (m_model->attribution() == MeetingTranscriptModel::Attribution::ready) {
        for (const MeetingTranscriptTurn& turn : m_model->turns())
            column->addWidget(turnView(turn));
    } else {
        auto* plain = text(m_model->plainText(), Portal::TextStyle::body, Portal::Tokens::ink1);
        plain->setSelectable(true);
        column->addWidget(plain);
    }
    column->addStretch(1);
    scroll->setWidget(page);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

QWidget* MeetingTranscriptView::turnView(const MeetingTranscriptTurn& turn)
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(speakerControls(turn));
    auto* body = text(turn.text, Portal::TextStyle::body, Portal::Tokens::ink1);
    body->setSelectable(true);
    column->addWidget(body);
    return block;
}

QWidget* MeetingTranscriptView::speakerControls(const MeetingTranscriptTurn& turn)
{
    auto* block = new QWidget;
    auto* row = new QHBoxLayout(block);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const auto speaker = m_model->speaker(turn);
    const bool editing = speaker && m_editingTurn == turn.id;
    if (editing) {
        m_nameField = new PortalField;
        m_nameField->setPlaceholderText(L10n::show(u"Speaker name"_s));
        m_nameField->setMaximumWidth(nameFieldWidth);
        m_nameField->setText(m_speakerName);
        auto* save = new PortalPill(u"Save"_s, PortalPill::Kind::soft, PortalControlSize::small);
        save->setEnabled(!m_speakerName.trimmed().isEmpty());
        connect(m_nameField, &QLineEdit::textChanged, this, [this, save](const QString& name) {
            m_speakerName = name;
            save->setEnabled(!name.trimmed().isEmpty());
        });
        connect(m_nameField, &QLineEdit::returnPressed, this, &MeetingTranscriptView::saveRename);
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), m_nameField.data());
        escape->setContext(Qt::WidgetShortcut);
        connect(escape, &QShortcut::activated, this, &MeetingTranscriptView::cancelRename);
        connect(save, &QAbstractButton::clicked, this, &MeetingTranscriptView::saveRename);
        auto* cancel = new PortalLink(u"Cancel"_s, true);
        connect(cancel, &QAbstractButton::clicked, this, &MeetingTranscriptView::cancelRename);
        row->addWidget(m_nameField, 1);
        row->addWidget(save);
        row->addWidget(cancel);
        row->addStretch(0);
        QTimer::singleShot(0, m_nameField.data(), [field = m_nameField] {
            if (field)
                field->setFocus(Qt::OtherFocusReason);
        });
        return block;
    }
    if (speaker) {
        auto* button = new SpeakerButton(speaker->label());
        const QString id = turn.id;
        connect(button, &QAbstractButton::clicked, this, [this, id] { beginRename(id); });
        row->addWidget(button);
    } else {
        row->addWidget(text(L10n::show(u"Unknown speaker"_s), Portal::TextStyle::rowTitle, Portal::Tokens::ink2));
    }
    row->addWidget(reassignMenu(turn));
    row->addStretch(1);
    return block;
}

QWidget* MeetingTranscriptView::reassignMenu(const MeetingTranscriptTurn& turn)
{
    auto* button = new IconButton(u"more-dots"_s, u"Change speaker for this turn"_s,
                                  u"Change speaker for this turn"_s, PortalControlSize::small);
    const QString id = turn.id;
    connect(button, &QAbstractButton::clicked, this, [this, button, id] {
        auto* menu = new QMenu(button);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const auto& speaker : m_model->speakers()) {
            const QString speakerID = speaker.id;
            menu->addAction(speaker.label(), this, [this, id, speakerID] { reassign(id, speakerID); });
        }
        menu->addAction(L10n::show(u"Unknown speaker"_s), this, [this, id] { reassign(id, std::nullopt); });
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    });
    return button;
}

void MeetingTranscriptView::copy()
{
    if (!m_model || !m_onCopy)
        return;
    const bool provisional = m_model->isProvisional();
    if (m_onCopy(m_model->copyText()) && provisional && m_model && !m_copiedPreview) {
        m_copiedPreview = true;
        rebuild();
    }
}

void MeetingTranscriptView::beginRename(const QString& turnID)
{
    for (const MeetingTranscriptTurn& turn : m_model->turns()) {
        if (turn.id != turnID)
            continue;
        const auto speaker = m_model->speaker(turn);
        if (!speaker)
            return;
        m_speakerName = speaker->label();
        m_editingTurn = turnID;
        rebuild();
        return;
    }
}

void MeetingTranscriptView::saveRename()
{
    if (!m_editingTurn)
        return;
    for (const MeetingTranscriptTurn& turn : m_model->turns()) {
        if (turn.id != *m_editingTurn)
            continue;
        if (const auto speaker = m_model->speaker(turn))
            m_model->renameSpeaker(speaker->id, m_speakerName);
        break;
    }
    cancelRename();
}

void MeetingTranscriptView::cancelRename()
{
    if (m_nameField)
        m_nameField->clearFocus();
    m_editingTurn.reset();
    m_speakerName.clear();
    rebuild();
}

void MeetingTranscriptView::reassign(const QString& turnID, const std::optional<QString>& speakerID)
{
    if (m_model)
        m_model->reassignTurn(turnID, speakerID);
}

void MeetingTranscriptView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Portal::color(Portal::Tokens::bg).resolve(this));
}
