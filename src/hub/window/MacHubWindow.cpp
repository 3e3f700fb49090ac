#include "hub/window/MacHubWindow.h"

#include "ui/tokens/PortalMetrics.h"

#include <cmath>

namespace MacHubWindow {

double mainWidth(double windowWidth)
{
    return std::max(windowWidth - Portal::Metrics::railColumn, 0.0);
}

bool showsSideColumn(double width)
{
    return width >= sideColumnMinMainWidth;
}

QRectF initialFrame(const QRectF& main)
{
    const QRectF frame(std::floor(main.center().x() - defaultSize.width() / 2),
                       std::floor(main.center().y() - defaultSize.height() / 2), defaultSize.width(),
                       defaultSize.height());
    return clamped(frame, {main}, main);
}

QRectF clamped(const QRectF& frame, const QList<QRectF>& visibleFrames, const QRectF& main)
{
    QRectF target = main;
    double largest = 0;
    for (const QRectF& visible : visibleFrames) {
        const QRectF common = visible.intersected(frame);
        const double area = common.isValid() ? common.width() * common.height() : 0;
        if (area > largest) {
            largest = area;
            target = visible;
        }
    }
    const double width
        = std::max(std::min(frame.width(), target.width()), std::min(minimumSize.width(), target.width()));
    const double height
        = std::max(std::min(frame.height(), target.height()), std::min(minimumSize.height(), target.height()));
    const double x = std::min(std::max(frame.left(), target.left()), target.right() - width);
    const double y = std::min(std::max(frame.top(), target.top()), target.bottom() - height);
    return {x, y, width, height};
}

}
