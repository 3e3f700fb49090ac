#include "cleanup/LayoutIntent.h"

#include <unicode/uchar.h>

namespace LayoutIntent {

bool isHan(QStringView character)
{
    for (const uint scalar : character.toUcs4()) {
        if (u_hasBinaryProperty(static_cast<UChar32>(scalar), UCHAR_IDEOGRAPHIC))
            return true;
    }
    return false;
}
}
