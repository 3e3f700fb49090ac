#include "learning/notice/LearnedNoticePlacement.h"

#include <cmath>

namespace LearnedNoticePlacement {

namespace {
// Rectangles that touch count as meeting: the notice must keep its margin.
bool meets(const QRectF& a, const QRectF& b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

bool isUsable(const QRectF& caret)
{
    const bool finite = std::isfinite(caret.x()) && std::isfinite(caret.y()) && std::isfinite(caret.width())
        && std::isfinite(caret.height());
    return finite && !caret.isNull();
}
}

QRectF standardFrame(const QSizeF& size, const QRectF& screen)
{
    return QRectF(screen.center().x() - size.width() / 2, screen.y() + edgeMargin, size.width(), size.height());
}

QRectF topFrame(const QSizeF& size, const QRectF& screen)
{
    return QRectF(screen.center().x() - size.width() / 2, screen.y() + screen.height() - size.height() - edgeMargin,
                  size.width(), size.height());
}

std::optional<QRectF> frame(const QRectF& bar, const QRectF& screen, const std::optional<QRectF>& caret)
{
    if (!caret || !isUsable(*caret))
        return bar;
    const QRectF zone = caret->adjusted(-caretMargin, -caretMargin, caretMargin, caretMargin);
    if (!meets(bar, zone))
        return bar;
    const QRectF candidate = topFrame(bar.size(), screen);
    if (!meets(candidate, zone))
        return candidate;
    return std::nullopt;
}

}
