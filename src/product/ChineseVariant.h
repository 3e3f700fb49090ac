#pragma once
// The Chinese writing the user wants from transcription and cleanup.
#include "core/EnumTable.h"

enum class ChineseVariant { simplified, traditional };

struct ChineseVariantRow {
    ChineseVariant value;
    QStringView raw;
    QStringView title;
    QStringView description;
    QStringView openAICode; // sent to the transcriber in place of "zh"
};

template <>
struct EnumTable<ChineseVariant> {
    static constexpr std::array<ChineseVariantRow, 2> rows{{
        {ChineseVariant::simplified, u"simplified", u"Simplified (\u7b80\u4f53)", u"Simplified Chinese", u"zh-cn"},
        {ChineseVariant::traditional, u"traditional", u"Traditional (\u7e41\u9ad4)", u"Traditional Chinese", u"zh-tw"},
    }};
};
static_assert(enumRowsInDeclarationOrder<ChineseVariant>());

inline QString description(ChineseVariant e)
{
    return enumRow(e).description.toString();
}
inline QString openAICode(ChineseVariant e)
{
    return enumRow(e).openAICode.toString();
}
