#pragma once
// The layout intent of a transcript. Only the character test the literal
// and punctuation rules share lives here so far.
#include <QString>

namespace LayoutIntent {
// One character (a grapheme cluster) is Han when any of its scalars has the
// Unicode Ideographic property.
bool isHan(QStringView character);
}
