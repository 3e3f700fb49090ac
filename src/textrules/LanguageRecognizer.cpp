#include "textrules/LanguageRecognizer.h"

#include "core/text/TextMemo.h"

#include <cld2/public/compact_lang_det.h>

namespace LanguageRecognizer {

namespace {
std::optional<Hypothesis> recognized(const QString& text);
}

std::optional<Hypothesis> dominantLanguage(const QString& text)
{
    // The policy asks this of the same transcript for the light cleanup, the
    // checks of each section and the near-verbatim test.
    thread_local TextMemo<std::optional<Hypothesis>> memo;
    return memo.get(text, [&] { return recognized(text); });
}

namespace {
std::optional<Hypothesis> recognized(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    if (utf8.isEmpty())
        return std::nullopt;
    // CLD2 fills nothing when it rejects the text (a NUL byte, bytes it does
    // not take for UTF-8): the rejection is an unknown language.
    CLD2::Language language3[3] = {CLD2::UNKNOWN_LANGUAGE, CLD2::UNKNOWN_LANGUAGE, CLD2::UNKNOWN_LANGUAGE};
    int percent3[3] = {};
    double scores3[3] = {};
    int textBytes = 0;
    bool reliable = false;
    int validPrefix = 0;
    const CLD2::Language summary = CLD2::ExtDetectLanguageSummaryCheckUTF8(
        utf8.constData(), static_cast<int>(utf8.size()), true, nullptr, 0, language3, percent3, scores3, nullptr,
        &textBytes, &reliable, &validPrefix);
    if (summary == CLD2::UNKNOWN_LANGUAGE && validPrefix < utf8.size())
        return std::nullopt;
    if (language3[0] == CLD2::UNKNOWN_LANGUAGE || percent3[0] <= 0)
        return std::nullopt;
    double probability = percent3[0] / 100.0;
    if (!reliable)
        probability = std::min(probability, 0.5);
    return Hypothesis{QString::fromLatin1(CLD2::LanguageCode(language3[0])).toLower(), probability};
}
}
}
