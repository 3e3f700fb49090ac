#include "ui/controls/PortalText.h"

#include <QPainter>
#include <QTextLayout>
#include <QtMath>

#include <limits>

namespace {

// The key of the layout of a text on one line, whatever the width.
constexpr double unwrapped = std::numeric_limits<double>::infinity();
// Widths that differ from the text's own by rounding alone still fit it.
constexpr double fitTolerance = 0.01;
// Room enough for any line: a text set this wide never wraps.
constexpr double oneLineWidth = 1e6;

}

PortalText::PortalText(const QString& text, const Portal::TextStyle& style, DynamicColor colour, QWidget* parent)
    : PortalText(text, style.font(), colour, parent)
{
    m_lineHeight = style.lineHeight;
}

PortalText::PortalText(const QString& text, const QFont& font, DynamicColor colour, QWidget* parent)
    : QLabel(parent)
    , m_font(font)
    , m_colour(colour)
{
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(font);
    setWordWrap(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void PortalText::setColour(DynamicColor colour)
{
    m_colour = colour;
    update();
}

void PortalText::setCentred(bool centred)
{
    m_centred = centred;
    reshape();
    setAlignment(centred ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
    update();
}

void PortalText::setMaximumTextWidth(double width)
{
    m_maximumTextWidth = width;
    reshape();
    updateGeometry();
}

void PortalText::setLineLimit(int lines)
{
    m_lineLimit = lines;
    reshape();
    updateGeometry();
}

void PortalText::setUnderlined(bool underlined)
{
    m_font.setUnderline(underlined);
    reshape();
    update();
}

void PortalText::setSelectable(bool selectable)
{
    m_selectable = selectable;
    setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                       : Qt::NoTextInteraction);
}

void PortalText::setHighlights(const QList<Range>& ranges, DynamicColor colour)
{
    m_highlights = ranges;
    m_highlightColour = colour;
    update();
}

void PortalText::reshape()
{
    ++m_shape;
}

const PortalText::Laid& PortalText::laidOut(double width) const
{
    const QString shown = text();
    // A text that fits on one line at this width is set exactly as it is at
    // any wider one: all such widths share the one unwrapped layout, so a
    // resize does not set a title again (most texts are one line).
    // (Centred lines of a text with line breaks each centre in the width, so
    // such a text is set for its width.)
    const bool breaks = shown.contains(u'\n') || shown.contains(QChar::LineSeparator);
    const bool shareable = !m_centred || !breaks;
    const double key = shareable && wrapWidth(width) + fitTolerance >= naturalWidth() ? unwrapped : width;
    for (const Laid& laid : m_laid) {
        if (laid.shape == m_shape && laid.width == key && laid.text == shown)
            return laid;
    }
    Laid& laid = m_laid[m_nextLaid];
    m_nextLaid = (m_nextLaid + 1) % m_laid.size();
    laid.layout = std::make_shared<QTextLayout>(shown);
    // Keep the shaped glyphs: without it the layout forgets them after
    // laying out and shapes the text again on every paint.
    laid.layout->setCacheEnabled(true);
    layOut(*laid.layout, key == unwrapped ? oneLineWidth : width, key == unwrapped);
    laid.height = 0;
    for (int index = 0; index < laid.layout->lineCount(); ++index)
        laid.height += lineHeight(laid.layout->lineAt(index).height());
    laid.text = shown;
    laid.width = key;
    laid.shape = m_shape;
    return laid;
}

double PortalText::wrapWidth(double width) const
{
    return m_maximumTextWidth ? std::min(width, *m_maximumTextWidth) : width;
}

double PortalText::lineHeight(double natural) const
{
    return std::max(natural, m_lineHeight);
}

void PortalText::layOut(QTextLayout& layout, double width, bool oneLine) const
{
    // One line is set from the left and centred when painted.
    QTextOption option(m_centred && !oneLine ? Qt::AlignHCenter : Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setFont(m_font);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (int count = 0; m_lineLimit == 0 || count < m_lineLimit; ++count) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(oneLine ? width : std::max(1.0, wrapWidth(width)));
        const double height = lineHeight(line.height());
        // Lines taller than the face sit in the middle of their slot.
        line.setPosition(QPointF(0, y + (height - line.height()) / 2));
        y += height;
    }
    layout.endLayout();
}

double PortalText::textHeight(double width) const
{
    if (text().isEmpty())
        return 0;
    return laidOut(width).height;
}

double PortalText::naturalWidth() const
{
    const std::pair<QString, int> key{text(), m_shape};
    if (m_idealFor != key) {
        QTextLayout layout(key.first);
        layOut(layout, oneLineWidth, true);
        double width = 0;
        for (int index = 0; index < layout.lineCount(); ++index)
            width = std::max(width, layout.lineAt(index).naturalTextWidth());
        m_ideal = width;
        m_idealFor = key;
    }
    return m_ideal;
}

double PortalText::idealWidth() const
{
    return wrapWidth(naturalWidth());
}

QSize PortalText::sizeHint() const
{
    const double width = qCeil(idealWidth());
    return QSize(int(width), qCeil(textHeight(width)));
}

QSize PortalText::minimumSizeHint() const
{
    return QSize(0, qCeil(textHeight(1e6)));
}

int PortalText::heightForWidth(int width) const
{
    return qCeil(textHeight(width));
}

void PortalText::paintEvent(QPaintEvent* event)
{
    const QColor colour = m_colour.resolve(this);
    if (m_selectable) {
        QPalette shown = palette();
        if (shown.color(QPalette::WindowText) != colour) {
            shown.setColor(QPalette::WindowText, colour);
            setPalette(shown);
        }
        QLabel::paintEvent(event);
        return;
    }
    const QTextLayout& layout = *laidOut(width()).layout;
    QList<QTextLayout::FormatRange> formats;
    for (const Range& range : m_highlights) {
        QTextLayout::FormatRange format;
        format.start = range.start;
        format.length = range.length;
        format.format.setBackground(m_highlightColour.resolve(this));
        formats.append(format);
    }
    QPainter painter(this);
    painter.setPen(colour);
    // A wrapped text narrower than the widget still centres in it; so does
    // the unwrapped one, set at its own width.
    const double setWidth = laidOut(width()).width == unwrapped ? naturalWidth() : wrapWidth(width());
    const double left = m_centred ? (width() - setWidth) / 2 : 0;
    layout.draw(&painter, QPointF(left, 0), formats);
}
