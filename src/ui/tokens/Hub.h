#pragma once
// The colours and radii of the older page design, shared by onboarding, some
// settings panes, the learned-words card, the history row and the overlay's
// card. Every colour is an entry of the product palette turned into a colour
// that follows the look of the view drawing it; Hub adds no values of its own.
#include "product/SharedProduct.h"
#include "ui/tokens/DynamicColor.h"

namespace Hub {

// The palette entry as a colour: 0xRRGGBB split into sRGB bytes, with the
// entry's alpha for each look.
DynamicColor shared(const SharedProduct::Palette& palette);
// Two 0xRRGGBB colours with one alpha for both looks.
DynamicColor dynamic(unsigned light, unsigned dark, double alpha = 1);
// Black at alpha `light` in the light look, white at alpha `dark` in the dark one.
DynamicColor dynamicAlpha(double light, double dark);

inline DynamicColor green()
{
    return shared(SharedProduct::green);
}
inline DynamicColor buttonGreen()
{
    return shared(SharedProduct::buttonGreen);
}
inline DynamicColor greenHover()
{
    return shared(SharedProduct::greenHover);
}
inline DynamicColor mint()
{
    return shared(SharedProduct::mint);
}
inline DynamicColor flag()
{
    return shared(SharedProduct::flag);
}
inline DynamicColor amber()
{
    return shared(SharedProduct::amber);
}
inline DynamicColor cream()
{
    return shared(SharedProduct::cream);
}
inline DynamicColor card()
{
    return shared(SharedProduct::card);
}
inline DynamicColor ink()
{
    return shared(SharedProduct::ink);
}
inline DynamicColor body()
{
    return shared(SharedProduct::body);
}
inline DynamicColor helper()
{
    return shared(SharedProduct::helper);
}
inline DynamicColor eyebrow()
{
    return shared(SharedProduct::eyebrow);
}
inline DynamicColor rail()
{
    return shared(SharedProduct::rail);
}
inline DynamicColor line()
{
    return shared(SharedProduct::line);
}
inline DynamicColor line2()
{
    return shared(SharedProduct::line2);
}
inline DynamicColor field()
{
    return shared(SharedProduct::field);
}
inline DynamicColor greenSoft()
{
    return shared(SharedProduct::greenSoft);
}
inline DynamicColor greenLine()
{
    return shared(SharedProduct::greenLine);
}
inline DynamicColor selection()
{
    return shared(SharedProduct::selection);
}
inline DynamicColor hover()
{
    return shared(SharedProduct::hover);
}
// Aliases kept for the pages that still use the older names.
inline DynamicColor blue()
{
    return green();
}
inline DynamicColor pageFill()
{
    return cream();
}
inline DynamicColor cardFill()
{
    return card();
}

inline constexpr double radius = SharedProduct::Metrics::radius;
inline constexpr double cardRadius = SharedProduct::Metrics::cardRadius;

}
