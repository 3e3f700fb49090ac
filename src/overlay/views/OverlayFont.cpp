#include "overlay/views/OverlayFont.h"

#include "product/SharedProduct.h"

namespace OverlayFont {

QFont make(double points, QFont::Weight weight)
{
    QFont font(SharedProduct::fontFamily);
    font.setPixelSize(int(points));
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QColor white(double opacity)
{
    QColor colour(255, 255, 255);
    colour.setAlphaF(float(opacity));
    return colour;
}

}
