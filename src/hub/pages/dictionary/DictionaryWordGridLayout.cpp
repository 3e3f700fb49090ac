#include "hub/pages/dictionary/DictionaryWordGridLayout.h"

#include "hub/pages/dictionary/DictionaryPageLogic.h"
#include "ui/tokens/PortalMetrics.h"

#include <QWidget>

namespace {
constexpr double rowSpacing = Portal::Gap::wordGridRow;
constexpr double columnSpacing = Portal::Gap::wordGridColumn;
}

DictionaryWordGridLayout::DictionaryWordGridLayout(double mainWidth, QWidget* parent)
    : QLayout(parent)
    , m_mainWidth(mainWidth)
{
    setContentsMargins(0, 0, 0, 0);
}

DictionaryWordGridLayout::~DictionaryWordGridLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void DictionaryWordGridLayout::setMainWidth(double mainWidth)
{
    if (m_mainWidth == mainWidth)
        return;
    m_mainWidth = mainWidth;
    invalidate();
}

int DictionaryWordGridLayout::columns(double width) const
{
    const double main = m_mainWidth > 0 ? m_mainWidth : DictionaryPageLogic::mainWidth(width);
    return DictionaryPageLogic::columnCount(main);
}

void DictionaryWordGridLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* DictionaryWordGridLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* DictionaryWordGridLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QSize DictionaryWordGridLayout::sizeHint() const
{
    const int width = int(660 + 2 * columnSpacing);
    return {width, heightForWidth(width)};
}

QSize DictionaryWordGridLayout::minimumSize() const
{
    return {0, 0};
}

int DictionaryWordGridLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

void DictionaryWordGridLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int DictionaryWordGridLayout::arrange(const QRect& rect, bool apply) const
{
    const int columnCount = columns(rect.width());
    const double columnWidth = std::max(0.0, (rect.width() - (columnCount - 1) * columnSpacing) / columnCount);
    double y = rect.top();
    int rows = 0;
    for (qsizetype start = 0; start < m_items.size(); start += columnCount) {
        const qsizetype end = std::min<qsizetype>(start + columnCount, m_items.size());
        int height = 0;
        for (qsizetype index = start; index < end; ++index) {
            QLayoutItem* item = m_items.at(index);
            const int itemHeight = item->hasHeightForWidth() ? item->heightForWidth(int(columnWidth))
                                                             : item->sizeHint().height();
            height = std::max(height, itemHeight);
        }
        if (apply) {
            for (qsizetype index = start; index < end; ++index) {
                const double x = rect.left() + double(index - start) * (columnWidth + columnSpacing);
                m_items.at(index)->setGeometry(QRect(int(std::round(x)), int(std::round(y)),
                                                     int(std::floor(columnWidth)), height));
            }
        }
        y += height + rowSpacing;
        ++rows;
    }
    if (rows == 0)
        return 0;
    return int(std::ceil(y - rowSpacing - rect.top()));
}
