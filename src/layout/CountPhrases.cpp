// The announced count of a spoken list ("two quick things", "trois tâches",
// "三件事") and the sentences that announce items.
#include "core/text/Regex.h"
#include "layout/LayoutIntent.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {
const std::array<Regex, 3>& countPatterns()
{
    static const std::array<Regex, 3> patterns{
        Regex(
            uR"(\b(two|three|four|five|six|seven|eight|nine|ten|[2-9]|10)\s+(?:[\p{L}'\-]+\s+)?(?:things|items|points|steps|tasks|changes|fixes|requests|asks|issues|questions|updates|checks|topics|problems|bugs|reasons|options|ideas)\b)"_s,
            Regex::Option::CaseInsensitive),
        Regex(
            uR"(\b(deux|trois|quatre|cinq|six|sept|huit|neuf|dix)\s+(?:[\p{L}'\-]+\s+)?(?:choses|étapes|tâches|changements|demandes|questions|affaires|trucs)\b)"_s,
            Regex::Option::CaseInsensitive),
        Regex(uR"(([两兩二三四五六七八九十]|10|[2-9])\s*(?:件事|个问题|個問題|个要求|個要求|项|項|点|點|条|條))"_s,
              Regex::Option::CaseInsensitive),
    };
    return patterns;
}

const std::array<Regex, 8>& needIntro()
{
    static const std::array<Regex, 8> patterns{
        Regex(
            uR"(^(?:(?:so|okay|ok|alright|also)\s*,?\s*)?(?:i|we)(?:\s+(?:need|want|have\s+got|have|got|would\s+like)|'ve\s+got|'d\s+like)\b)"_s,
            Regex::Option::CaseInsensitive),
        Regex(uR"(^(?:can|could|would)\s+you\b)"_s, Regex::Option::CaseInsensitive),
        Regex(uR"(^please\b)"_s, Regex::Option::CaseInsensitive),
        Regex(uR"(^(?:here\s+are|there\s+are)\b)"_s, Regex::Option::CaseInsensitive),
        Regex(uR"(^(?:let's|let\s+us)\b)"_s, Regex::Option::CaseInsensitive),
        Regex(
            uR"(^(?:j'ai|on\s+a|nous\s+avons|il\s+y\s+a|il\s+me\s+faut|il\s+nous\s+faut|voici|j'aimerais|peux-tu|pouvez-vous)\b)"_s,
            Regex::Option::CaseInsensitive),
        Regex(uR"(^(?:我|我们|我們)?(?:有|要|需要|想))"_s, Regex::Option::CaseInsensitive),
        Regex(uR"(^(?:请|請|麻烦|麻煩))"_s, Regex::Option::CaseInsensitive),
    };
    return patterns;
}
}

namespace LayoutIntent {
std::optional<int> countPhraseValue(const QString& text)
{
    const QString masked = prepared(text);
    for (const Regex& pattern : countPatterns()) {
        const auto m = pattern.firstMatch(masked);
        if (!m)
            continue;
        if (const auto value = numberValue(m->captured(masked, 1)))
            return value;
    }
    return std::nullopt;
}

bool isNeedIntro(const QString& sentence)
{
    const QString form = classified(sentence);
    for (const Regex& pattern : needIntro()) {
        if (pattern.contains(form))
            return true;
    }
    return countPhraseValue(sentence).has_value();
}
}
