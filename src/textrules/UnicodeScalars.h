#pragma once
// The Unicode scalar properties the comparison rules ask about, through ICU.
#include <QString>

namespace UnicodeScalars {
// The ICU lookups, for scalars outside ASCII.
bool icuIsIdeographic(char32_t scalar);
bool icuIsAlphabetic(char32_t scalar);
bool icuHasNumericType(char32_t scalar);

// Word splitting asks these of every character; ASCII, most of a
// transcript, is answered without a property lookup.
inline bool isIdeographic(char32_t scalar)
{
    return scalar >= 0x80 && icuIsIdeographic(scalar);
}
inline bool isAlphabetic(char32_t scalar)
{
    if (scalar < 0x80)
        return (scalar >= u'a' && scalar <= u'z') || (scalar >= u'A' && scalar <= u'Z');
    return icuIsAlphabetic(scalar);
}
inline bool hasNumericType(char32_t scalar)
{
    if (scalar < 0x80)
        return scalar >= u'0' && scalar <= u'9';
    return icuHasNumericType(scalar);
}
// The full-width forms of ASCII (U+FF01 to U+FF5E) and the ideographic
// space as their half-width forms; a text without them is returned as is.
QString halfWidth(const QString& text);
}
