#include "overlay/views/ResultCardLayout.h"

#include "overlay/model/OverlayCounters.h"
#include "overlay/views/OverlayFont.h"
#include "overlay/views/ResultTranscriptScrollView.h"
#include "overlay/views/WrappedText.h"
#include "product/L10n.h"
#include "product/SharedProduct.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <cmath>

namespace {

std::optional<std::pair<ResultCardLayout::Inputs, ResultCardLayout>>& last()
{
    static std::optional<std::pair<ResultCardLayout::Inputs, ResultCardLayout>> entry;
    return entry;
}

int& computed()
{
    static int count = 0;
    return count;
}

qsizetype graphemes(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

double blockHeight(const QString& text, double points, int limit, double width)
{
    if (text.isEmpty())
        return 0;
    const QFont font = OverlayFont::make(points);
    const QFontMetricsF metrics(font);
    const double line = std::ceil(metrics.ascent() + metrics.descent() + metrics.leading());
    const double bounding = WrappedText::height(text, font, width, 1000000);
    return std::ceil(std::min(bounding, double(limit) * line)) + 2;
}

}

double ResultCardLayout::scrollerWidth()
{
    return ResultTranscriptScrollView::scrollerWidth;
}

ResultCardLayout ResultCardLayout::compute(const QString& text, const QString& statusDetail, const QString& warning,
                                           bool canRetry, const QSizeF& availableSize)
{
    const auto start = OverlayCounters::now();
    ++computed();
    const QString detail = L10n::show(statusDetail);
    const QString warn = L10n::show(warning);
    const double cap = graphemes(text) <= 800 ? SharedProduct::Metrics::overlayResultShortWidth
                                              : SharedProduct::Metrics::overlayResultLongWidth;
    ResultCardLayout layout;
    layout.contentWidth = std::max(1.0, std::min(availableSize.width() - 64, cap));
    const double textWidth = std::max(1.0, layout.contentWidth - scrollerWidth() - 20);
    const double textHeight = WrappedText::height(text, OverlayFont::make(13), textWidth, 1000000);
    const double fixed
        = 84 + (detail.isEmpty() ? 0 : 12) + (warn.isEmpty() ? 0 : 12) + (canRetry && !warn.isEmpty() ? 40 : 0);
    const double budget = std::max(1.0, availableSize.height() - 24);
    int detailLimit = 4;
    int warningLimit = 4;
    double d = blockHeight(detail, 12, detailLimit, layout.contentWidth);
    double r = blockHeight(warn, 11, warningLimit, layout.contentWidth);
    while (budget - (d + fixed + r) < 100) {
        if (detailLimit > 1)
            --detailLimit;
        else if (warningLimit <= 1)
            break;
        if (warningLimit > 1)
            --warningLimit;
        d = blockHeight(detail, 12, detailLimit, layout.contentWidth);
        r = blockHeight(warn, 11, warningLimit, layout.contentWidth);
    }
    const double room = budget - (d + fixed + r);
    const double natural = std::max(52.0, std::ceil(textHeight) + 24);
    const double target = std::min(natural, SharedProduct::Metrics::overlayPreviewMaximum);
    layout.showsScrollHint = natural > std::max(1.0, std::min(room, target)) + 1;
    const double hint = layout.showsScrollHint ? 20 : 0;
    layout.previewHeight = std::max(1.0, std::min(room - hint, target));
    layout.detailLineLimit = detailLimit;
    layout.warningLineLimit = warningLimit;
    layout.detailHeight = d;
    layout.warningHeight = r;
    layout.panelSize = QSizeF(layout.contentWidth + 40, d + fixed + r + layout.previewHeight + hint);
    OverlayCounters::counters().cardMs[QStringLiteral("cardLayout")] += OverlayCounters::millisecondsSince(start);
    return layout;
}

ResultCardLayout ResultCardLayout::cached(const QString& text, const QString& statusDetail, const QString& warning,
                                          bool canRetry, const QSizeF& availableSize)
{
    Inputs inputs{text,          L10n::show(statusDetail),          L10n::show(warning), canRetry,
                  availableSize, L10n::show(QStringLiteral("Copy"))};
    auto& entry = last();
    if (entry && entry->first == inputs)
        return entry->second;
    const ResultCardLayout layout = compute(text, statusDetail, warning, canRetry, availableSize);
    entry = std::make_pair(std::move(inputs), layout);
    return layout;
}

void ResultCardLayout::forgetCached()
{
    last().reset();
}

int ResultCardLayout::computations()
{
    return computed();
}
