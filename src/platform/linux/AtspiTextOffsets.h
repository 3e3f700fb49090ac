#pragma once
// AT-SPI counts text offsets in Unicode code points; the product counts
// UTF-16 units. These convert between the two over the field's text.
#include <QString>

namespace AtspiTextOffsets {
// The UTF-16 offset of code point `offset` (clamped to the text).
qint64 toUtf16(const QString& text, qint64 codePointOffset);
// The code-point offset of UTF-16 offset `offset`; an offset inside a
// surrogate pair counts as the pair's start.
qint64 toCodePoints(const QString& text, qint64 utf16Offset);
}
