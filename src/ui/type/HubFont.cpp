#include "ui/type/HubFont.h"

#include "product/SharedProduct.h"
#include "ui/type/FontLoader.h"

#include <QFontDatabase>

namespace {

// The face a weight is drawn with, as a weight the database matches exactly.
QFont::Weight faceWeight(QFont::Weight weight)
{
    if (weight >= QFont::Bold)
        return QFont::Bold;
    if (weight >= QFont::DemiBold)
        return QFont::DemiBold;
    if (weight >= QFont::Medium)
        return QFont::Medium;
    return QFont::Normal;
}

}

namespace HubFont {

QString faceName(QFont::Weight weight)
{
    switch (faceWeight(weight)) {
    case QFont::Bold:
        return SharedProduct::fontFamily + QStringLiteral("-Bold");
    case QFont::DemiBold:
        return SharedProduct::fontFamily + QStringLiteral("-SemiBold");
    case QFont::Medium:
        return SharedProduct::fontFamily + QStringLiteral("-Medium");
    default:
        return SharedProduct::fontFamily + QStringLiteral("-Regular");
    }
}

void setLogicalSize(QFont& font, double size)
{
    font.setPointSizeF(size * 72.0 / logicalDpi);
}

QFont make(double size, QFont::Weight weight)
{
    QFont font;
    if (FontLoader::interAvailable()) {
        font = QFont(SharedProduct::fontFamily);
        font.setWeight(faceWeight(weight));
    } else {
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setWeight(weight);
    }
    font.setStyle(QFont::StyleNormal);
    setLogicalSize(font, size);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

}
