#pragma once
// The interface font at a size and weight: the typeface's face of that weight
// when it registered, else the system font. Sizes are the design's points,
// which are logical pixels: text is the size the design gives at any screen
// density (the device pixel ratio scales it, never the font's own DPI).
#include <QFont>

namespace HubFont {

// The DPI Qt converts point sizes with: Qt 6 scales high-density screens by
// their device pixel ratio and keeps the logical DPI at 96, and images paint
// at 96 DPI, so a size converted with it is that many logical pixels.
inline constexpr double logicalDpi = 96;

// `size` logical pixels in the face that matches `weight`: bold, extra-bold and
// black use the bold face, semibold and medium their own, every lighter weight
// the regular face. Off-screen renders and the screen draw the same glyphs:
// hinting is off.
QFont make(double size, QFont::Weight weight = QFont::Normal);

// The face name `make` chooses for `weight` ("Inter-SemiBold").
QString faceName(QFont::Weight weight);

// Sets `font` to `size` logical pixels. Qt's font engine draws whole pixel
// sizes, so a size such as 13.5 is drawn at the nearest one.
void setLogicalSize(QFont& font, double size);

}
