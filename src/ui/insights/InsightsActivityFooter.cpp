#include "ui/insights/InsightsActivityFooter.h"

#include "ui/insights/HeatmapLegend.h"
#include "ui/insights/HeatmapPagerButton.h"

#include "usage/InsightsCopy.h"

#include "ui/controls/PortalLink.h"
#include "ui/environment/PortalScrollAnchor.h"

#include "product/L10n.h"

namespace {

constexpr int controlGap = 2;
constexpr int linkLeading = 8;
constexpr int lineGap = 12;
constexpr int stackGap = 8;

}

InsightsActivityFooter::InsightsActivityFooter(QWidget* parent)
    : QWidget(parent)
    , m_earlier(new HeatmapPagerButton(HeatmapPagerButton::Direction::earlier, InsightsCopy::earlierWeeks(), this))
    , m_later(new HeatmapPagerButton(HeatmapPagerButton::Direction::later, InsightsCopy::laterWeeks(), this))
    , m_link(new PortalLink(InsightsCopy::showList(), true, this))
    , m_legend(new HeatmapLegend(this))
{
    // Where the main window scrolls to show the list.
    setObjectName(QStringLiteral("home-activity-list"));
    PortalScrollAnchor::attach(this, objectName());
    m_link->setObjectName(QStringLiteral("insights-show-list"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void InsightsActivityFooter::setShowsList(bool shows)
{
    m_link->setText(L10n::show(shows ? InsightsCopy::hideList() : InsightsCopy::showList()));
    m_link->updateGeometry();
    place();
    updateGeometry();
}

QSize InsightsActivityFooter::controlsSize() const
{
    const QSize link = m_link->sizeHint();
    const int width = m_earlier->width() + controlGap + m_later->width() + controlGap + linkLeading + link.width();
    return QSize(width, std::max(m_earlier->height(), link.height()));
}

bool InsightsActivityFooter::stackedAt(int width) const
{
    return controlsSize().width() + lineGap + m_legend->sizeHint().width() > width;
}

int InsightsActivityFooter::heightForWidth(int width) const
{
    const QSize controls = controlsSize();
    const QSize legend = m_legend->sizeHint();
    return stackedAt(width) ? controls.height() + stackGap + legend.height()
                            : std::max(controls.height(), legend.height());
}

QSize InsightsActivityFooter::sizeHint() const
{
    const int width = controlsSize().width() + lineGap + m_legend->sizeHint().width();
    return QSize(width, heightForWidth(width));
}

QSize InsightsActivityFooter::minimumSizeHint() const
{
    return QSize(std::max(controlsSize().width(), m_legend->sizeHint().width()), heightForWidth(0));
}

void InsightsActivityFooter::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void InsightsActivityFooter::place()
{
    const QSize controls = controlsSize();
    const QSize legend = m_legend->sizeHint();
    const bool stack = stackedAt(width());
    const int lineHeight = stack ? controls.height() : std::max(controls.height(), legend.height());
    const auto centred = [&](int h) { return (lineHeight - h) / 2; };
    int x = 0;
    m_earlier->move(x, centred(m_earlier->height()));
    x += m_earlier->width() + controlGap;
    m_later->move(x, centred(m_later->height()));
    x += m_later->width() + controlGap + linkLeading;
    const QSize link = m_link->sizeHint();
    m_link->setGeometry(x, centred(link.height()), link.width(), link.height());
    if (stack)
        m_legend->setGeometry(0, controls.height() + stackGap, legend.width(), legend.height());
    else
        m_legend->setGeometry(width() - legend.width(), centred(legend.height()), legend.width(), legend.height());
}
