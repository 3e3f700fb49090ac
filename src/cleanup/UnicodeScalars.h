#pragma once
// The Unicode scalar properties the comparison rules ask about, through ICU.
#include <QString>

namespace UnicodeScalars {
bool isIdeographic(char32_t scalar);
bool isAlphabetic(char32_t scalar);
bool hasNumericType(char32_t scalar);
// The full-width forms of ASCII (U+FF01 to U+FF5E) and the ideographic
// space as their half-width forms; a text without them is returned as is.
QString halfWidth(const QString& text);
}
