#include "ui/insights/InsightsHeatmap.h"

#include "ui/insights/HeatmapCopy.h"
#include "ui/insights/HeatmapLayout.h"
#include "ui/insights/HeatmapSwatch.h"

#include "usage/InsightsCopy.h"
#include "usage/InsightsFormat.h"

#include "ui/animation/ClockTween.h"
#include "ui/environment/PortalEnvironment.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/HubFont.h"

#include "product/L10n.h"

#include <QEasingCurve>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolTip>

namespace {

constexpr double gridLeft = HeatmapLayout::labelColumn + HeatmapLayout::labelGap;
constexpr int revealMs = 300;

}

InsightsHeatmap::InsightsHeatmap(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("insights-heatmap"));
    setAccessibleName(L10n::show(InsightsCopy::gridLabel()));
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(HeatmapLayout::height));
}

QSize InsightsHeatmap::sizeHint() const
{
    const double columns = std::max<qsizetype>(m_weeks.size(), HeatmapLayout::minimumColumns);
    return QSize(int(gridLeft + columns * HeatmapLayout::pitch - HeatmapLayout::gap), int(HeatmapLayout::height));
}

QSize InsightsHeatmap::minimumSizeHint() const
{
    return QSize(0, int(HeatmapLayout::height));
}

InsightsHeatmap::~InsightsHeatmap() = default;

bool InsightsHeatmap::staggers() const
{
    const PortalEnvironment environment = PortalEnvironment::of(this);
    return environment.animates && !environment.reducesMotion();
}

void InsightsHeatmap::setPage(const UsageInsights& insights, int columns, int offset)
{
    m_insights = insights;
    const QLocale locale = InsightsFormat::interfaceLocale();
    m_weeks = insights.weeks(columns, offset);
    m_weekdays = HeatmapLayout::weekdayLabels(insights.calendar().firstWeekday, locale);
    m_months.clear();
    for (const HeatmapLayout::MonthLabel& label :
         HeatmapLayout::monthLabels(m_weeks, HeatmapLayout::monthNames(locale)))
        m_months.append({label.column, label.text});
    m_hover.reset();
    updateWeekElements();
    updateGeometry();
    update();
}

// Assistive technologies read the page as one element per week: invisible
// children over the columns, carrying the week's label.
void InsightsHeatmap::updateWeekElements()
{
    while (m_weekElements.size() > m_weeks.size())
        delete m_weekElements.takeLast();
    while (m_weekElements.size() < m_weeks.size()) {
        auto* element = new QWidget(this);
        element->setAttribute(Qt::WA_TransparentForMouseEvents);
        element->show();
        m_weekElements.append(element);
    }
    const QLocale locale = InsightsFormat::interfaceLocale();
    for (qsizetype i = 0; i < m_weeks.size(); ++i) {
        m_weekElements[i]->setGeometry(squareRect(int(i), 0).united(squareRect(int(i), 6)).toAlignedRect());
        m_weekElements[i]->setAccessibleName(
            HeatmapCopy::weekLabel(m_weeks.at(i), m_insights->now(), m_insights->calendar(), locale));
    }
}

QRectF InsightsHeatmap::squareRect(int column, int row) const
{
    return QRectF(gridLeft + column * HeatmapLayout::pitch, HeatmapLayout::monthRow + row * HeatmapLayout::pitch,
                  HeatmapLayout::cell, HeatmapLayout::cell);
}

std::optional<InsightsHeatmap::Hit> InsightsHeatmap::hitAt(const QPointF& position) const
{
    for (int column = 0; column < m_weeks.size(); ++column) {
        for (int row = 0; row < m_weeks.at(column).size(); ++row) {
            if (squareRect(column, row).contains(position))
                return Hit{column, row};
        }
    }
    return std::nullopt;
}

std::optional<QString> InsightsHeatmap::tooltipAt(const QPoint& position) const
{
    const std::optional<Hit> hit = hitAt(position);
    if (!hit || !m_insights)
        return std::nullopt;
    return HeatmapCopy::tooltip(m_weeks.at(hit->column).at(hit->row), m_insights->firstCoverageDay(), m_insights->now(),
                                m_insights->calendar(), InsightsFormat::interfaceLocale());
}

bool InsightsHeatmap::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const std::optional<QString> text = tooltipAt(help->pos()))
            QToolTip::showText(help->globalPos(), *text, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void InsightsHeatmap::mouseMoveEvent(QMouseEvent* event)
{
    const std::optional<Hit> hit = hitAt(event->position());
    if (hit != m_hover) {
        m_hover = hit;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void InsightsHeatmap::leaveEvent(QEvent* event)
{
    m_hover.reset();
    update();
    QWidget::leaveEvent(event);
}

void InsightsHeatmap::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_revealed || !staggers())
        return;
    // The next turn of the event loop starts the reveal, so the first frame
    // shows the squares small and clear.
    QTimer::singleShot(0, this, [this] {
        if (m_revealed)
            return;
        m_revealed = true;
        const int total = revealMs + int(m_weeks.size()) * int(Portal::Timing::heatmapColumn.count());
        // One straight timeline; each column eases in over its own slice of it.
        const Portal::Animation timeline{QEasingCurve(QEasingCurve::Linear), std::chrono::milliseconds(total)};
        ClockTween::on(m_reveal, PortalEnvironment::of(this).animationClock())
            .start(timeline, [this, total](double progress) {
                m_revealElapsed = progress * total;
                update();
            });
    });
}

double InsightsHeatmap::revealOf(int column) const
{
    if (!staggers())
        return 1;
    if (!m_revealed)
        return 0;
    if (!m_reveal || !m_reveal->running())
        return 1;
    const double elapsed = m_revealElapsed - column * double(Portal::Timing::heatmapColumn.count());
    return std::clamp(elapsed / revealMs, 0.0, 1.0);
}

void InsightsHeatmap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QColor ink3 = Portal::color(Portal::Tokens::ink3).resolve(this);
    const QFont labelFont = HubFont::make(10);
    painter.setFont(labelFont);
    painter.setPen(ink3);
    for (int row = 0; row < m_weekdays.size(); ++row) {
        if (m_weekdays.at(row)) {
            painter.drawText(QRectF(0, HeatmapLayout::monthRow + row * HeatmapLayout::pitch, HeatmapLayout::labelColumn,
                                    HeatmapLayout::cell),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, *m_weekdays.at(row));
        }
    }
    // The grid is clipped to its own width: columns that do not fit are cut.
    painter.setClipRect(QRectF(gridLeft, 0, width() - gridLeft, height()));
    for (const auto& [column, text] : m_months) {
        painter.drawText(QRectF(gridLeft + column * HeatmapLayout::pitch, 0, 200, HeatmapLayout::monthRow),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    const QEasingCurve spring(QEasingCurve::OutBack);
    for (int column = 0; column < m_weeks.size(); ++column) {
        const double reveal = revealOf(column);
        if (reveal <= 0)
            continue;
        const double scale = 0.55 + 0.45 * spring.valueForProgress(reveal);
        for (int row = 0; row < m_weeks.at(column).size(); ++row) {
            const UsageInsights::Cell& cell = m_weeks.at(column).at(row);
            const QRectF square = squareRect(column, row);
            painter.save();
            painter.setOpacity(reveal);
            painter.translate(square.center());
            painter.scale(scale, scale);
            painter.translate(-square.center());
            const bool hovering = m_hover == Hit{column, row};
            if (cell.isToday || hovering) {
                // A 1.5-point ring in ink around a 1.5-point gap in the card colour.
                QPainterPath outer;
                outer.addRoundedRect(square.adjusted(-3, -3, 3, 3), HeatmapLayout::cellRadius + 3,
                                     HeatmapLayout::cellRadius + 3);
                painter.fillPath(outer,
                                 Portal::color(hovering ? Portal::Tokens::ink2 : Portal::Tokens::ink3).resolve(this));
                QPainterPath inner;
                inner.addRoundedRect(square.adjusted(-1.5, -1.5, 1.5, 1.5), HeatmapLayout::cellRadius + 1.5,
                                     HeatmapLayout::cellRadius + 1.5);
                painter.fillPath(inner, Portal::color(Portal::Tokens::card).resolve(this));
            }
            HeatmapSwatch::paint(painter, HeatmapLayout::fill(cell.state), square, HeatmapLayout::cellRadius, this);
            painter.restore();
        }
    }
}
