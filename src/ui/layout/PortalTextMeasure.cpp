#include "ui/layout/PortalTextMeasure.h"

#include "core/text/WordBreaks.h"
#include "ui/type/HubFont.h"

#include <QFontMetricsF>

#include <cmath>

namespace PortalTextMeasure {

QFont font(double size, QFont::Weight weight)
{
    return HubFont::make(size, weight);
}

double widestWord(const QString& text, double size, QFont::Weight weight)
{
    const QFontMetricsF metrics(font(size, weight));
    double widest = 0;
    for (const WordBreaks::Range& word : WordBreaks::words(text))
        widest = std::max(widest, std::ceil(metrics.horizontalAdvance(text.mid(word.start, word.length))));
    return widest;
}

double minimumTextWidth(double floor, const std::optional<QString>& title, double titleSize, QFont::Weight titleWeight,
                        const QStringList& help, double helpSize)
{
    double width = floor;
    if (title)
        width = std::max(width, widestWord(*title, titleSize, titleWeight));
    for (const QString& line : help)
        width = std::max(width, widestWord(line, helpSize));
    return width;
}

}
