#pragma once
// What happens to a transcript before it is inserted. The labels cross on
// purpose: "clean" is the light language-model rewrite, "light" the local
// filler removal without a language model.
#include "core/EnumTable.h"

enum class DictationMode { clean, light, verbatim, rewrite };

struct DictationModeRow {
    DictationMode value;
    QStringView raw;
    QStringView title;
    QStringView menuTitle;
    QStringView preferenceTitle;
    bool usesLLM; // the transcript is sent to a language model
};

template <>
struct EnumTable<DictationMode> {
    static constexpr std::array<DictationModeRow, 4> rows{{
        {DictationMode::clean, u"clean",
         u"Clean \u2014 remove fillers and false starts with the LLM, keep your wording", u"Light cleanup",
         u"Light rewrite", true},
        {DictationMode::light, u"light", u"Light \u2014 local filler removal only, no LLM (fastest)", u"Light (no LLM)",
         u"Basic cleanup (local)", false},
        {DictationMode::verbatim, u"verbatim", u"Verbatim \u2014 exactly what the transcriber heard",
         u"Verbatim dictation", u"No rewrite", false},
        {DictationMode::rewrite, u"rewrite", u"Full rewrite \u2014 improve wording and structure, keep every detail",
         u"Full rewrite", u"Full rewrite", true},
    }};
};
static_assert(enumRowsInDeclarationOrder<DictationMode>());

inline QString menuTitle(DictationMode e)
{
    return enumRow(e).menuTitle.toString();
}
inline QString preferenceTitle(DictationMode e)
{
    return enumRow(e).preferenceTitle.toString();
}
inline bool usesLLM(DictationMode e)
{
    return enumRow(e).usesLLM;
}
// The product's help text of the mode (English).
QString rewriteHelp(DictationMode e);
