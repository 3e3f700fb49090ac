#include "ui/layout/PortalAdaptiveRow.h"

#include <QtMath>

namespace {

// A column that misses its minimum by less than this still fits: widths that
// differ by rounding alone must not make a row flip.
constexpr double flipTolerance = 0.5;

PortalAdaptiveRow::Child childOf(const QLayoutItem* item)
{
    PortalAdaptiveRow::Child child{QSizeF(item->sizeHint()), {}};
    if (item->hasHeightForWidth())
        child.heightForWidth = [item](double width) { return double(item->heightForWidth(qFloor(width))); };
    return child;
}

}

bool PortalAdaptiveRow::sideBySide(double width, double trailingWidth, double gap, double minimumLeadingWidth)
{
    return width - gap - trailingWidth >= minimumLeadingWidth - flipTolerance;
}

PortalAdaptiveRow::Arrangement PortalAdaptiveRow::arrange(std::optional<double> width, const Child& leading,
                                                          const Child& trailing, double gap, double stackedGap,
                                                          double minimumLeadingWidth)
{
    Arrangement result;
    // Asked for its ideal size, the row tries both children at their ideal
    // widths; even then a text column below its minimum stacks.
    const double total = width ? std::max(0.0, *width) : leading.ideal.width() + gap + trailing.ideal.width();
    result.sideBySide = sideBySide(total, trailing.ideal.width(), gap, minimumLeadingWidth);
    if (result.sideBySide) {
        const double leadingWidth = std::max(0.0, total - gap - trailing.ideal.width());
        const double leadingHeight = leading.heightAt(leadingWidth);
        const double height = std::max(leadingHeight, trailing.ideal.height());
        result.leading = QRectF(0, (height - leadingHeight) / 2, leadingWidth, leadingHeight);
        result.trailing = QRectF(total - trailing.ideal.width(), (height - trailing.ideal.height()) / 2,
                                 trailing.ideal.width(), trailing.ideal.height());
        result.size = QSizeF(total, height);
        return result;
    }
    const double leadingHeight = leading.heightAt(total);
    const double trailingWidth = std::min(trailing.ideal.width(), total);
    const double trailingHeight = trailing.heightAt(trailingWidth);
    result.leading = QRectF(0, 0, total, leadingHeight);
    result.trailing = QRectF(0, leadingHeight + stackedGap, trailingWidth, trailingHeight);
    result.size = QSizeF(total, leadingHeight + stackedGap + trailingHeight);
    return result;
}

PortalAdaptiveRow::PortalAdaptiveRow(double gap, double stackedGap, double minimumLeadingWidth, QWidget* parent)
    : QLayout(parent)
    , m_gap(gap)
    , m_stackedGap(stackedGap)
    , m_minimumLeadingWidth(minimumLeadingWidth)
{
    setContentsMargins(0, 0, 0, 0);
}

PortalAdaptiveRow::~PortalAdaptiveRow()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void PortalAdaptiveRow::setMinimumLeadingWidth(double width)
{
    m_minimumLeadingWidth = width;
    invalidate();
}

void PortalAdaptiveRow::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem* PortalAdaptiveRow::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem* PortalAdaptiveRow::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

std::optional<PortalAdaptiveRow::Arrangement> PortalAdaptiveRow::arrangeItems(std::optional<double> width) const
{
    // The row is made of exactly two children; anything else places nothing.
    if (m_items.size() != 2)
        return std::nullopt;
    return arrange(width, childOf(m_items[0]), childOf(m_items[1]), m_gap, m_stackedGap, m_minimumLeadingWidth);
}

int PortalAdaptiveRow::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const auto arrangement = arrangeItems(double(width - margins.left() - margins.right()));
    return (arrangement ? qCeil(arrangement->size.height()) : 0) + margins.top() + margins.bottom();
}

QSize PortalAdaptiveRow::sizeHint() const
{
    const auto arrangement = arrangeItems(std::nullopt);
    const QSizeF size = arrangement ? arrangement->size : QSizeF();
    return QSize(qCeil(size.width()), qCeil(size.height())).grownBy(contentsMargins());
}

QSize PortalAdaptiveRow::minimumSize() const
{
    // Stacked, the row is as narrow as its widest child allows.
    QSize widest;
    for (const QLayoutItem* item : m_items)
        widest = widest.expandedTo(item->minimumSize());
    return QSize(widest.width(), 0).grownBy(contentsMargins());
}

void PortalAdaptiveRow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const auto arrangement = arrangeItems(double(inner.width()));
    if (!arrangement)
        return;
    m_items[0]->setGeometry(arrangement->leading.translated(inner.topLeft()).toRect());
    m_items[1]->setGeometry(arrangement->trailing.translated(inner.topLeft()).toRect());
}
