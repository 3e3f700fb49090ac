#include "hub/pages/dictionary/DictionaryWrapRow.h"

#include <QWidget>

DictionaryWrapRow::DictionaryWrapRow(double spacing, double lineSpacing, QWidget* parent)
    : QLayout(parent)
    , m_spacing(spacing)
    , m_lineSpacing(lineSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

DictionaryWrapRow::~DictionaryWrapRow()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void DictionaryWrapRow::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* DictionaryWrapRow::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* DictionaryWrapRow::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QList<QList<DictionaryWrapRow::Item>> DictionaryWrapRow::lines(int maxWidth) const
{
    QList<QList<Item>> result;
    QList<Item> line;
    double x = 0;
    for (int index = 0; index < m_items.size(); ++index) {
        QLayoutItem* item = m_items.at(index);
        if (item->isEmpty())
            continue;
        QSize size = item->sizeHint();
        if (maxWidth >= 0 && size.width() > maxWidth) {
            // Too wide for any line: laid out at the available width.
            const int height = item->hasHeightForWidth() ? item->heightForWidth(maxWidth) : size.height();
            size = QSize(maxWidth, height);
        }
        if (maxWidth >= 0 && !line.isEmpty() && x + m_spacing + size.width() > maxWidth) {
            result.append(line);
            line.clear();
        }
        x = line.isEmpty() ? size.width() : x + m_spacing + size.width();
        line.append({.index = index, .size = size});
    }
    if (!line.isEmpty())
        result.append(line);
    return result;
}

QSize DictionaryWrapRow::sizeHint() const
{
    int width = 0;
    for (const QList<Item>& line : lines(-1)) {
        int sum = 0;
        for (const Item& item : line)
            sum += item.size.width();
        width = std::max(width, sum + int(m_spacing * double(line.size() - 1)));
    }
    return {width, heightForWidth(width)};
}

QSize DictionaryWrapRow::minimumSize() const
{
    // Every view may go on a line of its own.
    int width = 0;
    for (QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            width = std::max(width, item->minimumSize().width());
    }
    return {width, 0};
}

int DictionaryWrapRow::heightForWidth(int width) const
{
    const QList<QList<Item>> made = lines(width);
    double height = 0;
    for (const QList<Item>& line : made) {
        int tallest = 0;
        for (const Item& item : line)
            tallest = std::max(tallest, item.size.height());
        height += tallest;
    }
    if (made.size() > 1)
        height += m_lineSpacing * double(made.size() - 1);
    return int(std::ceil(height));
}

void DictionaryWrapRow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    double y = rect.top();
    for (const QList<Item>& line : lines(rect.width())) {
        int tallest = 0;
        int sum = 0;
        for (const Item& item : line) {
            tallest = std::max(tallest, item.size.height());
            sum += item.size.width();
        }
        const double gap
            = line.size() > 1 ? std::max(m_spacing, double(rect.width() - sum) / double(line.size() - 1)) : 0;
        double x = rect.left();
        for (const Item& item : line) {
            const double top = y + (tallest - item.size.height()) * 0.5;
            m_items.at(item.index)->setGeometry(
                QRect(int(std::round(x)), int(std::round(top)), item.size.width(), item.size.height()));
            x += item.size.width() + gap;
        }
        y += tallest + m_lineSpacing;
    }
}
