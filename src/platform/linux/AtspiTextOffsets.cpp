#include "platform/linux/AtspiTextOffsets.h"

qint64 AtspiTextOffsets::toUtf16(const QString& text, qint64 codePointOffset)
{
    qint64 units = 0;
    qint64 points = 0;
    while (units < text.size() && points < codePointOffset) {
        const bool pair
            = text.at(units).isHighSurrogate() && units + 1 < text.size() && text.at(units + 1).isLowSurrogate();
        units += pair ? 2 : 1;
        ++points;
    }
    return units;
}

qint64 AtspiTextOffsets::toCodePoints(const QString& text, qint64 utf16Offset)
{
    qint64 points = 0;
    qint64 units = 0;
    const qint64 limit = std::min<qint64>(utf16Offset, text.size());
    while (units < limit) {
        const bool pair
            = text.at(units).isHighSurrogate() && units + 1 < text.size() && text.at(units + 1).isLowSurrogate();
        if (pair && units + 1 >= limit)
            break;
        units += pair ? 2 : 1;
        ++points;
    }
    return points;
}
