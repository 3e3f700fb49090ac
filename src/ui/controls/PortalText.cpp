#include "ui/controls/PortalText.h"

#include <QPainter>
#include <QTextLayout>
#include <QtMath>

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
    for (const Laid& laid : m_laid) {
        if (laid.shape == m_shape && laid.width == width && laid.text == shown)
            return laid;
    }
    Laid& laid = m_laid[m_nextLaid];
    m_nextLaid = (m_nextLaid + 1) % m_laid.size();
    laid.layout = std::make_shared<QTextLayout>(shown);
    layOut(*laid.layout, width);
    laid.height = 0;
    for (int index = 0; index < laid.layout->lineCount(); ++index)
        laid.height += lineHeight(laid.layout->lineAt(index).height());
    laid.text = shown;
    laid.width = width;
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

void PortalText::layOut(QTextLayout& layout, double width) const
{
    QTextOption option(m_centred ? Qt::AlignHCenter : Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setFont(m_font);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (int count = 0; m_lineLimit == 0 || count < m_lineLimit; ++count) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(1.0, wrapWidth(width)));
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

double PortalText::idealWidth() const
{
    const std::pair<QString, int> key{text(), m_shape};
    if (m_idealFor != key) {
        QTextLayout layout(key.first);
        layOut(layout, 1e6);
        double width = 0;
        for (int index = 0; index < layout.lineCount(); ++index)
            width = std::max(width, layout.lineAt(index).naturalTextWidth());
        m_ideal = width;
        m_idealFor = key;
    }
    return wrapWidth(m_ideal);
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
    // A wrapped text narrower than the widget still centres in it.
    const double left = m_centred ? (width() - wrapWidth(width())) / 2 : 0;
    layout.draw(&painter, QPointF(left, 0), formats);
}
