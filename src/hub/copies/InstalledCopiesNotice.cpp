#include "hub/copies/InstalledCopiesNotice.h"

#include "product/L10n.h"
#include "product/SharedProduct.h"
#include "product/copies/InstalledCopies.h"
#include "ui/controls/PortalGlyph.h"
#include "ui/controls/PortalText.h"
#include "ui/hub/HubPillButton.h"
#include "ui/tokens/Hub.h"
#include "ui/type/HubFont.h"

#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int gap = 10;
constexpr int padding = 14;
constexpr double radius = 12;
constexpr double glyphSize = 15;
constexpr double smallSize = 11;

// The title: the two-squares glyph before the text, in the ink colour.
class NoticeTitle final : public QWidget {
public:
    explicit NoticeTitle(const QString& text)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(int(glyphSize) + 6, 0, 0, 0);
        m_text = new PortalText(text, HubFont::make(SharedProduct::Metrics::bodySize, QFont::DemiBold), Hub::ink());
        m_text->setObjectName(u"installed-copies-title"_s);
        m_text->setAccessibleName(text);
        row->addWidget(m_text, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double top = m_text->geometry().top() + (QFontMetricsF(m_text->font()).height() - glyphSize) / 2;
        PortalGlyph::paint(painter, u"square-on-square"_s, QRectF(0, top, glyphSize, glyphSize),
                           Hub::ink().resolve(this));
    }

private:
    PortalText* m_text;
};

}

InstalledCopiesNotice::InstalledCopiesNotice(const InstalledCopiesReport& report, const QString& home, Reveal reveal,
                                             QWidget* parent)
    : QWidget(parent)
    , m_reveal(reveal ? std::move(reveal) : Reveal(&InstalledCopies::revealInFileManager))
{
    using namespace SharedProduct::Metrics;
    setObjectName(u"installed-copies-notice"_s);
    setAccessibleName(L10n::show(InstalledCopies::title(report)));
    const QString homePath = home.isEmpty() ? QDir::homePath() : home;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(gap);
    column->addWidget(new NoticeTitle(L10n::show(InstalledCopies::title(report))));
    const QFont helperFont = HubFont::make(helperSize);
    for (const QString& line : InstalledCopies::explanation(report)) {
        auto* text = new PortalText(L10n::show(line), helperFont, Hub::helper());
        text->setObjectName(u"installed-copies-line"_s);
        column->addWidget(text);
    }
    int index = 0;
    // A running copy in its proper place is not the problem; only the others are.
    if (report.location != RunningCopyLocation::applications)
        column->addWidget(copyRow(u"This copy"_s, report.running, homePath, index++));
    for (const InstalledCopy& copy : report.others)
        column->addWidget(copyRow(u"Other copy"_s, copy, homePath, index++));
    auto* note = new PortalText(L10n::show(footer), HubFont::make(smallSize), Hub::helper());
    note->setObjectName(u"installed-copies-footer"_s);
    column->addWidget(note);
}

QWidget* InstalledCopiesNotice::copyRow(const QString& label, const InstalledCopy& copy, const QString& home, int index)
{
    auto* row = new QWidget;
    row->setObjectName(u"installed-copies-row-"_s + QString::number(index));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(gap);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new PortalText(L10n::show(label), HubFont::make(smallSize, QFont::Medium), Hub::helper()));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    HubFont::setLogicalSize(mono, 12);
    auto* path = new PortalText(InstalledCopies::displayPath(copy.path, home), mono, Hub::ink());
    path->setObjectName(u"installed-copies-path"_s);
    path->setSelectable(true);
    texts->addWidget(path);
    if (copy.version) {
        auto* version
            = new PortalText(L10n::show(u"Version "_s + *copy.version), HubFont::make(smallSize), Hub::helper());
        version->setObjectName(u"installed-copies-version"_s);
        texts->addWidget(version);
    }
    line->addLayout(texts, 1);
    line->addSpacing(8);

    auto* button = new HubPillButton(revealTitle, HubPillButton::Kind::secondary, true);
    button->setObjectName(u"installed-copies-reveal"_s);
    connect(button, &QAbstractButton::clicked, this, [this, copy] { m_reveal(copy); });
    line->addWidget(button, 0, Qt::AlignTop);
    return row;
}

void InstalledCopiesNotice::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = Hub::amber().resolve(this);
    fill.setAlphaF(float(fill.alphaF() * 0.08));
    QColor border = Hub::amber().resolve(this);
    border.setAlphaF(float(border.alphaF() * 0.35));
    QPainterPath shape;
    shape.addRoundedRect(card, radius, radius);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(border, 1));
    painter.drawPath(shape);
}
