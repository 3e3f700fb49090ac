#include "ui/layout/PortalBoundedHug.h"

#include <QtMath>

QSizeF PortalBoundedHug::proposal(std::optional<double> width, std::optional<double> height, const QSizeF& maximum)
{
    return QSizeF(std::min(maximum.width(), width.value_or(maximum.width())),
                  std::min(maximum.height(), height.value_or(maximum.height())));
}

QSizeF PortalBoundedHug::size(const QSizeF& child, const QSizeF& maximum)
{
    return QSizeF(std::min(child.width(), maximum.width()), std::min(child.height(), maximum.height()));
}

PortalBoundedHug::PortalBoundedHug(const QSizeF& maximum, QWidget* parent)
    : QLayout(parent)
    , m_maximum(maximum)
{
    setContentsMargins(0, 0, 0, 0);
}

PortalBoundedHug::~PortalBoundedHug()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void PortalBoundedHug::setMaximum(const QSizeF& maximum)
{
    m_maximum = maximum;
    invalidate();
}

void PortalBoundedHug::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem* PortalBoundedHug::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem* PortalBoundedHug::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

QSizeF PortalBoundedHug::measure(std::optional<double> width, std::optional<double> height) const
{
    if (m_items.isEmpty())
        return QSizeF(0, 0);
    const QLayoutItem* first = m_items.first();
    const QSizeF offered = proposal(width, height, m_maximum);
    // A child that wraps answers with its height at the offered width; any
    // other with its ideal size. Either way it may take no more than offered.
    const QSize ideal = first->sizeHint();
    QSizeF child(std::min<double>(ideal.width(), offered.width()), ideal.height());
    if (first->hasHeightForWidth())
        child.setHeight(first->heightForWidth(qFloor(child.width())));
    return size(child, m_maximum);
}

bool PortalBoundedHug::hasHeightForWidth() const
{
    return !m_items.isEmpty() && m_items.first()->hasHeightForWidth();
}

int PortalBoundedHug::heightForWidth(int width) const
{
    return qCeil(measure(double(width), std::nullopt).height());
}

QSize PortalBoundedHug::sizeHint() const
{
    const QSizeF hug = measure(std::nullopt, std::nullopt);
    return QSize(qCeil(hug.width()), qCeil(hug.height()));
}

QSize PortalBoundedHug::minimumSize() const
{
    return QSize(0, 0);
}

void PortalBoundedHug::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // Each child is offered the bounds (as far as it may grow) and centred in them.
    for (QLayoutItem* item : m_items) {
        const QSize placed = rect.size().boundedTo(item->maximumSize());
        item->setGeometry(QRect(rect.center() - QPoint(placed.width() / 2, placed.height() / 2), placed));
    }
}
