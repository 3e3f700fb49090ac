#include "hub/settings/SettingsFlowLayout.h"

#include <QWidget>
#include <cmath>
#include <limits>

SettingsFlowLayout::Arrangement SettingsFlowLayout::arrange(const QList<QSizeF>& sizes, std::optional<double> width,
                                                            double spacing, double lineSpacing)
{
    const double limit = width.value_or(std::numeric_limits<double>::infinity());
    Arrangement arrangement;
    double x = 0;
    double y = 0;
    double lineHeight = 0;
    double widest = 0;
    for (const QSizeF& size : sizes) {
        if (x > 0 && x + size.width() > limit) {
            y += lineHeight + lineSpacing;
            x = 0;
            lineHeight = 0;
        }
        arrangement.frames.append(QRectF(QPointF(x, y), size));
        x += size.width() + spacing;
        lineHeight = std::max(lineHeight, size.height());
        widest = std::max(widest, x - spacing);
    }
    arrangement.size = QSizeF(width.value_or(widest), y + lineHeight);
    return arrangement;
}

SettingsFlowLayout::SettingsFlowLayout(QWidget* parent, double spacing, double lineSpacing)
    : QLayout(parent)
    , m_spacing(spacing)
    , m_lineSpacing(lineSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

SettingsFlowLayout::~SettingsFlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void SettingsFlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* SettingsFlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* SettingsFlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QList<QSizeF> SettingsFlowLayout::sizes() const
{
    QList<QSizeF> sizes;
    for (const QLayoutItem* item : m_items) {
        // A hidden child takes no place.
        if (!item->isEmpty())
            sizes.append(QSizeF(item->sizeHint()));
    }
    return sizes;
}

int SettingsFlowLayout::heightForWidth(int width) const
{
    return int(std::ceil(arrange(sizes(), width, m_spacing, m_lineSpacing).size.height()));
}

QSize SettingsFlowLayout::sizeHint() const
{
    return arrange(sizes(), std::nullopt, m_spacing, m_lineSpacing).size.toSize();
}

QSize SettingsFlowLayout::minimumSize() const
{
    // As narrow as the widest child: every other child may wrap below it.
    double widest = 0;
    for (const QSizeF& size : sizes())
        widest = std::max(widest, size.width());
    return QSize(int(std::ceil(widest)), 0);
}

void SettingsFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const Arrangement arrangement = arrange(sizes(), rect.width(), m_spacing, m_lineSpacing);
    int index = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        item->setGeometry(arrangement.frames.at(index++).translated(rect.topLeft()).toRect());
    }
}
