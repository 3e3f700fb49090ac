#include "ui/layout/PortalFlowLayout.h"

#include <QWidget>
#include <QtMath>

namespace {

// Floating-point sums of widths may land a hair past the edge of a line they
// fill exactly; such a child still fits.
constexpr double fitTolerance = 0.001;

struct Line {
    qsizetype first = 0;
    double height = 0;
};

void centreLine(QList<QRectF>& frames, const Line& line)
{
    for (qsizetype i = line.first; i < frames.size(); ++i)
        frames[i].moveTop(frames[i].top() + (line.height - frames[i].height()) / 2);
}

}

PortalFlowLayout::Arrangement PortalFlowLayout::arrange(const QList<QSizeF>& sizes, std::optional<double> maxWidth,
                                                        double spacing, double lineSpacing, Mode mode)
{
    Arrangement result;
    const std::optional<double> limit = maxWidth ? std::optional(std::max(0.0, *maxWidth)) : std::nullopt;
    const bool fitted = mode == Mode::fitted;
    if (sizes.isEmpty()) {
        if (!fitted && limit)
            result.size.setWidth(*limit);
        return result;
    }
    double x = 0, y = 0, widest = 0;
    Line line;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        double width = sizes[i].width();
        const double height = sizes[i].height();
        if (limit) {
            if (fitted)
                width = std::min(width, *limit);
            if (i > line.first && x + spacing + width > *limit + fitTolerance) {
                if (fitted)
                    centreLine(result.frames, line);
                y += line.height + lineSpacing;
                line = {i, 0};
                x = 0;
            }
        }
        const double left = i == line.first ? 0 : x + spacing;
        result.frames.append(QRectF(left, y, width, height));
        x = left + width;
        widest = std::max(widest, x);
        line.height = std::max(line.height, height);
    }
    if (fitted)
        centreLine(result.frames, line);
    result.size = QSizeF(!fitted && limit ? *limit : widest, y + line.height);
    return result;
}

PortalFlowLayout::PortalFlowLayout(QWidget* parent, double spacing, double lineSpacing, Mode mode)
    : QLayout(parent)
    , m_spacing(spacing)
    , m_lineSpacing(lineSpacing)
    , m_mode(mode)
{
    setContentsMargins(0, 0, 0, 0);
}

PortalFlowLayout::~PortalFlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void PortalFlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem* PortalFlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem* PortalFlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

PortalFlowLayout::Arrangement PortalFlowLayout::arrangeItems(std::optional<double> maxWidth) const
{
    QList<QSizeF> sizes;
    sizes.reserve(m_items.size());
    for (const QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            sizes.append(QSizeF(item->sizeHint()));
    }
    return arrange(sizes, maxWidth, m_spacing, m_lineSpacing, m_mode);
}

int PortalFlowLayout::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const int inner = width - margins.left() - margins.right();
    return qCeil(arrangeItems(double(inner)).size.height()) + margins.top() + margins.bottom();
}

QSize PortalFlowLayout::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const QSizeF size = arrangeItems(std::nullopt).size;
    return QSize(qCeil(size.width()), qCeil(size.height())).grownBy(margins);
}

QSize PortalFlowLayout::minimumSize() const
{
    if (m_mode == Mode::ideal) {
        // As narrow as the widest child: every other child may wrap below it.
        double widest = 0;
        for (const QLayoutItem* item : m_items) {
            if (!item->isEmpty())
                widest = std::max(widest, double(item->sizeHint().width()));
        }
        return QSize(qCeil(widest), 0).grownBy(contentsMargins());
    }
    QSize widest;
    for (const QLayoutItem* item : m_items)
        widest = widest.expandedTo(item->minimumSize());
    return widest.grownBy(contentsMargins());
}

void PortalFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const Arrangement arrangement = arrangeItems(double(inner.width()));
    qsizetype next = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QRectF frame = arrangement.frames[next++].translated(inner.topLeft());
        item->setGeometry(frame.toRect());
    }
}
