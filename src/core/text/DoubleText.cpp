#include "core/text/DoubleText.h"

#include <charconv>

namespace DoubleText {

QString shortest(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    const bool plainNumber = !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))
        && !text.contains(QLatin1String("inf")) && !text.contains(QLatin1String("nan"));
    if (plainNumber)
        text += QLatin1String(".0");
    return text;
}

}
