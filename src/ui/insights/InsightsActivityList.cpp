#include "ui/insights/InsightsActivityList.h"

#include "usage/InsightsCopy.h"

#include "ui/tokens/PortalColor.h"
#include "ui/type/HubFont.h"

#include "product/L10n.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {

constexpr double topPadding = 8;
constexpr double verticalPadding = 4;
constexpr double leading = 6;
constexpr double trailing = 24;

QFont headerFont()
{
    return HubFont::make(12.5, QFont::Medium);
}

QFont rowFont()
{
    return HubFont::make(12.5);
}

}

InsightsActivityList::InsightsActivityList(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("insights-activity-list"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void InsightsActivityList::setRows(const QList<HeatmapCopy::ListRow>& rows)
{
    m_rows = rows;
    while (m_rowElements.size() > m_rows.size())
        delete m_rowElements.takeLast();
    while (m_rowElements.size() < m_rows.size()) {
        auto* element = new QWidget(this);
        element->setAttribute(Qt::WA_TransparentForMouseEvents);
        element->show();
        m_rowElements.append(element);
    }
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const HeatmapCopy::ListRow& row = m_rows.at(i);
        m_rowElements[i]->setAccessibleName(
            QStringList{row.day, row.dictations, row.words, L10n::show(row.level)}.join(QStringLiteral(", ")));
    }
    placeRowElements();
    updateGeometry();
    update();
}

QList<QStringList> InsightsActivityList::table() const
{
    QList<QStringList> cells;
    QStringList header;
    for (const QString& title : InsightsCopy::listHeaders())
        header.append(L10n::show(title));
    cells.append(header);
    for (const HeatmapCopy::ListRow& row : m_rows)
        cells.append({row.day, row.dictations, row.words, L10n::show(row.level)});
    return cells;
}

QList<double> InsightsActivityList::columnWidths() const
{
    const QFontMetricsF header(headerFont());
    const QFontMetricsF body(rowFont());
    QList<double> widths(3, 0.0);
    const QList<QStringList> cells = table();
    for (qsizetype r = 0; r < cells.size(); ++r) {
        for (int c = 0; c < 3; ++c)
            widths[c] = std::max(widths[c], (r == 0 ? header : body).horizontalAdvance(cells[r][c]));
    }
    for (double& width : widths)
        width = std::ceil(width) + leading + trailing;
    return widths;
}

double InsightsActivityList::rowHeight() const
{
    return std::ceil(QFontMetricsF(rowFont()).height()) + 2 * verticalPadding;
}

QSize InsightsActivityList::sizeHint() const
{
    const QList<double> widths = columnWidths();
    const double width = widths[0] + widths[1] + widths[2] + 120;
    return QSize(int(width), int(topPadding + rowHeight() * (m_rows.size() + 1) + m_rows.size()));
}

QSize InsightsActivityList::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

void InsightsActivityList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeRowElements();
}

void InsightsActivityList::placeRowElements()
{
    const double height = rowHeight();
    for (qsizetype i = 0; i < m_rowElements.size(); ++i) {
        const double top = topPadding + height + (height + 1) * i + 1;
        m_rowElements[i]->setGeometry(QRectF(0, top, width(), height).toAlignedRect());
    }
}

void InsightsActivityList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor rule = Portal::color(Portal::Tokens::line).resolve(this);
    const QList<double> widths = columnWidths();
    const double height = rowHeight();
    painter.fillRect(QRectF(0, 0, width(), 1), rule);
    double top = topPadding;
    const QList<QStringList> cells = table();
    for (qsizetype r = 0; r < cells.size(); ++r) {
        if (r > 0) {
            painter.fillRect(QRectF(0, top, width(), 1), rule);
            top += 1;
        }
        painter.setFont(r == 0 ? headerFont() : rowFont());
        painter.setPen(Portal::color(r == 0 ? Portal::Tokens::ink3 : Portal::Tokens::ink1).resolve(this));
        double x = 0;
        for (int c = 0; c < 4; ++c) {
            const double w = c < 3 ? widths[c] : std::max(0.0, width() - x);
            const QRectF cell(x + leading, top + verticalPadding, std::max(0.0, w - leading - (c < 3 ? trailing : 6)),
                              height - 2 * verticalPadding);
            const QString text
                = QFontMetricsF(painter.font()).elidedText(cells[r][c], Qt::ElideRight, cell.width() + 1);
            painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
            x += w;
        }
        top += height;
    }
}
