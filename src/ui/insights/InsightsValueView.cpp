#include "ui/insights/InsightsValueView.h"

#include "usage/InsightsFormat.h"

#include "ui/tokens/PortalColor.h"
#include "ui/type/HubFont.h"

#include "product/L10n.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr double numberUnitGap = 3;
constexpr double partGap = 7;
constexpr double smallestScale = 0.7;

// The widest digit: every digit is drawn in a cell this wide.
double digitWidth(const QFontMetricsF& metrics)
{
    double widest = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
    return widest;
}

}

InsightsValueView::InsightsValueView(const Portal::TextStyle& style, DynamicColor colour, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
    , m_numberFont(style.font())
    , m_unitFont(HubFont::make(13, QFont::Medium))
    , m_colour(colour)
    , m_locale(InsightsFormat::interfaceLocale())
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void InsightsValueView::setParts(const QList<InsightsNumber>& parts)
{
    if (parts == m_parts)
        return;
    m_parts = parts;
    updateGeometry();
    update();
}

void InsightsValueView::setProgress(double progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    update();
}

void InsightsValueView::setColour(DynamicColor colour)
{
    m_colour = colour;
    update();
}

void InsightsValueView::setLocale(const QLocale& locale)
{
    m_locale = locale;
    updateGeometry();
    update();
}

QList<InsightsValueView::Piece> InsightsValueView::layoutPieces(double progress) const
{
    QList<Piece> pieces;
    if (m_parts.isEmpty()) {
        pieces.append({u"\u2014"_s, true, 0});
        return pieces;
    }
    for (qsizetype i = 0; i < m_parts.size(); ++i) {
        const InsightsNumber& part = m_parts.at(i);
        pieces.append({InsightsFormat::number(part, progress, m_locale), true, numberUnitGap});
        pieces.append({L10n::show(part.unit), false, i + 1 < m_parts.size() ? partGap : 0});
    }
    return pieces;
}

QStringList InsightsValueView::pieces() const
{
    QStringList texts;
    for (const Piece& piece : layoutPieces(m_progress))
        texts.append(piece.text);
    return texts;
}

double InsightsValueView::pieceWidth(const Piece& piece) const
{
    if (!piece.number)
        return QFontMetricsF(m_unitFont).horizontalAdvance(piece.text);
    const QFontMetricsF metrics(m_numberFont);
    const double digit = digitWidth(metrics);
    double width = 0;
    for (const QChar c : piece.text)
        width += c.isDigit() ? digit : metrics.horizontalAdvance(c);
    return width;
}

double InsightsValueView::naturalWidth() const
{
    // The final value sets the width, so the view does not grow as it counts.
    double width = 0;
    for (const Piece& piece : layoutPieces(1))
        width += pieceWidth(piece) + piece.gapAfter;
    return width;
}

QSize InsightsValueView::sizeHint() const
{
    return QSize(int(std::ceil(naturalWidth())), int(std::ceil(m_style.lineHeight)));
}

QSize InsightsValueView::minimumSizeHint() const
{
    return QSize(0, int(std::ceil(m_style.lineHeight)));
}

void InsightsValueView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<Piece> pieces = layoutPieces(m_progress);
    double total = 0;
    for (const Piece& piece : pieces)
        total += pieceWidth(piece) + piece.gapAfter;
    const double scale = total > width() ? std::max(smallestScale, width() / total) : 1.0;
    const QFontMetricsF numberMetrics(m_numberFont);
    // Numbers and units share the first baseline, the line centred in the view.
    const double baseline = (height() / scale - m_style.lineHeight) / 2
        + (m_style.lineHeight - numberMetrics.height()) / 2 + numberMetrics.ascent();
    painter.setClipRect(rect());
    painter.scale(scale, scale);
    const QColor numberColour
        = m_parts.isEmpty() ? Portal::color(Portal::Tokens::ink4).resolve(this) : m_colour.resolve(this);
    const QColor unitColour = Portal::color(Portal::Tokens::ink2).resolve(this);
    const double digit = digitWidth(numberMetrics);
    double x = 0;
    for (const Piece& piece : pieces) {
        if (piece.number) {
            painter.setFont(m_numberFont);
            painter.setPen(numberColour);
            for (const QChar c : piece.text) {
                const double advance = c.isDigit() ? digit : numberMetrics.horizontalAdvance(c);
                const double inset = c.isDigit() ? (digit - numberMetrics.horizontalAdvance(c)) / 2 : 0;
                painter.drawText(QPointF(x + inset, baseline), QString(c));
                x += advance;
            }
        } else {
            painter.setFont(m_unitFont);
            painter.setPen(unitColour);
            painter.drawText(QPointF(x, baseline), piece.text);
            x += QFontMetricsF(m_unitFont).horizontalAdvance(piece.text);
        }
        x += piece.gapAfter;
    }
}
