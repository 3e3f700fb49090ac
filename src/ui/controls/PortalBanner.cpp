#include "ui/controls/PortalBanner.h"

#include "product/L10n.h"
#include "ui/controls/PortalGlyph.h"
#include "ui/controls/PortalText.h"
#include "ui/environment/PortalEnvironment.h"
#include "ui/environment/PortalLayoutProbes.h"
#include "ui/layout/PortalAdaptiveRow.h"
#include "ui/layout/PortalTextMeasure.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr double glyphSize = 14;
constexpr double noticeIconFrame = 16;
constexpr int noticeIconTop = 2;
constexpr int actionsGap = 12;
constexpr int actionsStackedGap = 10;
constexpr int actionsSpacing = 8;
constexpr int textSpacing = 2;

bool isAttention(PortalBanner::Style style)
{
    return style == PortalBanner::Style::attention;
}

// The icon: on a card-coloured tile in an attention banner, bare in a notice.
class BannerIcon : public QWidget {
public:
    BannerIcon(PortalBanner::Style style, const QString& glyph)
        : m_style(style)
        , m_glyph(glyph)
    {
        const double side = isAttention(style) ? Portal::Metrics::bannerIconTile : noticeIconFrame;
        setFixedSize(int(side), int(side));
        setAccessibleName({});
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        using namespace Portal;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isAttention(m_style)) {
            QPainterPath tile;
            tile.addRoundedRect(QRectF(rect()), Radius::bannerIconTile, Radius::bannerIconTile);
            painter.fillPath(tile, color(Tokens::card).resolve(this));
        }
        const Token& ink = m_style == PortalBanner::Style::notice ? Tokens::ink3 : Tokens::amber;
        const QPointF centre = QRectF(rect()).center();
        PortalGlyph::paint(painter, m_glyph,
                           QRectF(centre - QPointF(glyphSize / 2, glyphSize / 2), QSizeF(glyphSize, glyphSize)),
                           color(ink).resolve(this));
    }

private:
    PortalBanner::Style m_style;
    QString m_glyph;
};

}

QString PortalBanner::defaultGlyph(Style style)
{
    return style == Style::notice ? QStringLiteral("info-circle") : QStringLiteral("warning-triangle");
}

PortalBanner::PortalBanner(Style style, const Content& content, const QList<QWidget*>& actions, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
    , m_glyph(content.glyph.value_or(defaultGlyph(style)))
{
    const bool attention = isAttention(style);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(attention ? 12 : 10);
    row->setContentsMargins(attention ? QMargins(14, 12, 14, 12) : QMargins(12, 10, 12, 10));
    auto* icon = new BannerIcon(style, m_glyph);
    if (attention) {
        row->addWidget(icon, 0, Qt::AlignVCenter);
    } else {
        auto* iconColumn = new QVBoxLayout;
        iconColumn->setContentsMargins(0, noticeIconTop, 0, 0);
        iconColumn->addWidget(icon);
        iconColumn->addStretch();
        row->addLayout(iconColumn);
    }

    m_textColumn = makeTexts(content);
    if (actions.isEmpty()) {
        row->addWidget(m_textColumn, 1);
    } else {
        QStringList shownLines;
        for (const PortalText* text : m_texts.mid(content.title ? 1 : 0))
            shownLines.append(text->text());
        const Portal::TextStyle& titleStyle = attention ? Portal::TextStyle::bannerTitle : Portal::TextStyle::banner;
        const std::optional<QString> shownTitle
            = content.title ? std::optional(L10n::show(*content.title)) : std::nullopt;
        m_minimumLeadingWidth = PortalTextMeasure::minimumTextWidth(
            minimumTextWidth, shownTitle, titleStyle.size, QFont::DemiBold, shownLines, Portal::TextStyle::banner.size);
        m_probeIdentifier = QStringLiteral("banner-text-")
            + content.title.value_or(content.lines.isEmpty() ? QString() : content.lines.first());
        m_textColumn->installEventFilter(this);

        auto* buttons = new QWidget;
        auto* buttonRow = new QHBoxLayout(buttons);
        buttonRow->setContentsMargins(0, 0, 0, 0);
        buttonRow->setSpacing(actionsSpacing);
        for (QWidget* action : actions)
            buttonRow->addWidget(action, 0, Qt::AlignVCenter);
        auto* adaptive = new PortalAdaptiveRow(actionsGap, actionsStackedGap, *m_minimumLeadingWidth);
        adaptive->addWidget(m_textColumn);
        adaptive->addWidget(buttons);
        row->addLayout(adaptive, 1);
    }
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QWidget* PortalBanner::makeTexts(const Content& content)
{
    using namespace Portal;
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(textSpacing);
    if (content.title) {
        const TextStyle& titleStyle = isAttention(m_style) ? TextStyle::bannerTitle : TextStyle::banner;
        m_texts.append(new PortalText(L10n::show(*content.title), titleStyle, color(Tokens::ink1)));
    }
    for (const QString& line : content.lines) {
        auto* text
            = new PortalText(content.verbatimLines ? line : L10n::show(line), TextStyle::banner, color(Tokens::ink2));
        text->setSelectable(content.selectable);
        m_texts.append(text);
    }
    for (PortalText* text : m_texts)
        layout->addWidget(text);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    column->setSizePolicy(policy);
    return column;
}

bool PortalBanner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_textColumn && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        if (const auto probes = PortalEnvironment::of(m_textColumn).probes)
            probes->reportFrame(m_textColumn, m_probeIdentifier, m_minimumLeadingWidth);
    }
    return QWidget::eventFilter(watched, event);
}

void PortalBanner::paintEvent(QPaintEvent*)
{
    using namespace Portal;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool attention = isAttention(m_style);
    const double radius = attention ? Radius::banner : Radius::notice;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, color(attention ? Tokens::amberSoft : Tokens::fillThin).resolve(this));
}
