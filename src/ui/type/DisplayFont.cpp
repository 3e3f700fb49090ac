#include "ui/type/DisplayFont.h"

#include "product/SharedProduct.h"
#include "ui/type/FontLoader.h"
#include "ui/type/HubFont.h"

#include <QFontDatabase>

namespace {

QString displayFamily()
{
    return SharedProduct::fontFamily + QStringLiteral(" Display");
}

}

namespace DisplayFont {

bool available()
{
    return FontLoader::interAvailable() && QFontDatabase::families().contains(displayFamily());
}

QFont make(double size)
{
    if (!std::isfinite(size) || size < minimumSize || !available())
        return HubFont::make(size, QFont::DemiBold);
    QFont font(displayFamily());
    font.setWeight(QFont::DemiBold);
    HubFont::setLogicalSize(font, size);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

}
