#include "textrules/UnicodeScalars.h"

#include <unicode/uchar.h>

namespace UnicodeScalars {

bool icuIsIdeographic(char32_t scalar)
{
    return u_hasBinaryProperty(static_cast<UChar32>(scalar), UCHAR_IDEOGRAPHIC);
}

bool icuIsAlphabetic(char32_t scalar)
{
    return u_hasBinaryProperty(static_cast<UChar32>(scalar), UCHAR_ALPHABETIC);
}

bool icuHasNumericType(char32_t scalar)
{
    return u_getIntPropertyValue(static_cast<UChar32>(scalar), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

QString halfWidth(const QString& text)
{
    const auto wide = [](QChar c) { return (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E) || c.unicode() == 0x3000; };
    if (std::none_of(text.begin(), text.end(), wide))
        return text;
    QString out = text;
    for (QChar& c : out) {
        if (c.unicode() == 0x3000)
            c = QChar(u' ');
        else if (wide(c))
            c = QChar(static_cast<char16_t>(c.unicode() - 0xFF01 + 0x21));
    }
    return out;
}
}
