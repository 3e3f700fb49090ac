#include "ui/insights/HeatmapLegend.h"

#include "ui/insights/HeatmapSwatch.h"

#include "usage/InsightsCopy.h"

#include "ui/tokens/PortalColor.h"
#include "ui/type/HubFont.h"

#include "product/L10n.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {

constexpr double swatch = 12;
constexpr double spacing = 5;
constexpr double spacer = 10;

struct Item {
    enum class Kind { text, swatch, spacer } kind;
    QString text;
    HeatmapLayout::Fill fill;
};

QList<Item> items()
{
    QList<Item> list{{Item::Kind::text, L10n::show(InsightsCopy::less()), {}}};
    for (int level = 1; level <= 4; ++level)
        list.append({Item::Kind::swatch, {}, HeatmapLayout::Fill::ofLevel(level)});
    list.append({Item::Kind::text, L10n::show(InsightsCopy::more()), {}});
    list.append({Item::Kind::spacer, {}, {}});
    list.append({Item::Kind::swatch, {}, HeatmapLayout::Fill::noDataFill()});
    list.append({Item::Kind::text, L10n::show(InsightsCopy::noData()), {}});
    return list;
}

double widthOf(const Item& item, const QFontMetricsF& metrics)
{
    switch (item.kind) {
    case Item::Kind::text:
        return metrics.horizontalAdvance(item.text);
    case Item::Kind::swatch:
        return swatch;
    case Item::Kind::spacer:
        return spacer;
    }
    return 0;
}

}

HeatmapLegend::HeatmapLegend(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize HeatmapLegend::sizeHint() const
{
    const QFontMetricsF metrics(HubFont::make(12));
    const QList<Item> list = items();
    double width = spacing * (list.size() - 1);
    for (const Item& item : list)
        width += widthOf(item, metrics);
    return QSize(int(std::ceil(width)), int(std::ceil(std::max(metrics.height(), swatch))));
}

void HeatmapLegend::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = HubFont::make(12);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(Portal::color(Portal::Tokens::ink3).resolve(this));
    double x = 0;
    for (const Item& item : items()) {
        const double w = widthOf(item, metrics);
        if (item.kind == Item::Kind::text)
            painter.drawText(QRectF(x, 0, w + 1, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             item.text);
        else if (item.kind == Item::Kind::swatch)
            HeatmapSwatch::paint(painter, item.fill, QRectF(x, (height() - swatch) / 2, swatch, swatch), 3, this);
        x += w + spacing;
    }
}
