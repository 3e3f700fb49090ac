#include "ui/tokens/Hub.h"

namespace {

QColor rgb(unsigned value, double alpha)
{
    QColor colour((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    colour.setAlphaF(float(alpha));
    return colour;
}

}

namespace Hub {

DynamicColor shared(const SharedProduct::Palette& palette)
{
    return {rgb(palette.light, palette.lightAlpha), rgb(palette.dark, palette.darkAlpha)};
}

DynamicColor dynamic(unsigned light, unsigned dark, double alpha)
{
    return {rgb(light, alpha), rgb(dark, alpha)};
}

DynamicColor dynamicAlpha(double light, double dark)
{
    return {rgb(0x000000, light), rgb(0xFFFFFF, dark)};
}

}
