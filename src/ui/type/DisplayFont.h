#pragma once
// The face of large titles (28 logical pixels and up): the typeface's display
// cut at weight 600, drawn with tighter spacing and finer details than the text
// faces. Smaller sizes, and a system without the display cut, use the
// semibold text face.
#include <QFont>

namespace DisplayFont {

inline constexpr double minimumSize = 28;

// The display face at `size`; below the minimum size, or when the display
// face is missing, the interface font's semibold face.
QFont make(double size);

// Whether the display face registered with the interface faces.
bool available();

}
