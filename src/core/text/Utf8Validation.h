#pragma once
// Strict UTF-8 checking of outside input: text that is not UTF-8 is refused
// with the place of its first bad byte, never replaced silently.
#include <QByteArrayView>
#include <optional>

namespace Utf8Validation {

// The offset of the first byte that does not begin a well-formed UTF-8
// sequence (a stray continuation byte, or a lead whose sequence is cut short,
// overlong, a surrogate or above U+10FFFF); nothing when all of `bytes` is
// UTF-8.
std::optional<qsizetype> firstInvalidByte(QByteArrayView bytes);

}
