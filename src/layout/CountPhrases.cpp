// The announced count of a spoken list ("two quick things", "trois tâches",
// "三件事") and the sentences that announce items.
#include "core/text/Regex.h"
#include "layout/LayoutChars.h"
#include "layout/LayoutIntent.h"
#include "layout/LayoutWords.h"
#include "layout/SentenceForms.h"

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

bool isListPunctuation(QChar c)
{
    return c == u',' || c == u':' || c == u'：' || c == u'，' || c == u'、' || c == u';' || c == u'；';
}

bool isClosingPunctuation(QChar c)
{
    return c == u'.' || c == u'!' || c == u'?' || c == u'。' || c == u'！' || c == u'？';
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

bool matchesNeedIntro(const QString& classifiedText)
{
    for (const Regex& pattern : needIntro()) {
        if (pattern.contains(classifiedText))
            return true;
    }
    return false;
}

bool isNeedIntro(const QString& sentence)
{
    return matchesNeedIntro(classified(sentence)) || countPhraseValue(sentence).has_value();
}

bool enumerates(Regex::Range range, const QString& masked, bool french)
{
    for (qsizetype i = range.start; i < range.end(); ++i) {
        if (isListPunctuation(masked.at(i)))
            return true;
    }
    const auto separator = nextSeparator(masked, range.end());
    const qsizetype end = separator.value_or(masked.size());
    const QString rest = LayoutChars::trimmedBlanks(QStringView(masked).mid(range.end(), end - range.end())).toString();
    if (rest.isEmpty() || isClosingPunctuation(rest.at(0)))
        return true;
    if (separator && wordList(rest).size() == 1 && !LayoutChars::containsIdeographic(rest))
        return false;
    const char32_t first = LayoutChars::codePointAt(rest, 0);
    if (LayoutChars::isIdeographic(first))
        return true;
    if (!LayoutChars::isUpperCase(first) || !LayoutChars::isLetter(first) || rest.startsWith(u"I ")
        || rest.startsWith(u"I'")) {
        const QStringList tokens = narrativeTokens(classified(rest));
        if (!tokens.isEmpty() && LayoutWords::clauseOpeners().contains(tokens.first()))
            return true;
        if (itemRequest(rest, french))
            return true;
        return frameExclusion(rest).has_value();
    }
    if (itemRequest(rest, french) && !opensWithNamedSubject(rest))
        return true;
    return frameExclusion(rest).has_value();
}

bool chineseEnumerates(Regex::Range range, Regex::Range words, const QString& masked)
{
    for (qsizetype i = range.start; i < range.end(); ++i) {
        if (isListPunctuation(masked.at(i)))
            return true;
    }
    if (words.length > 2)
        return true;
    const qsizetype end = nextSeparator(masked, range.end()).value_or(masked.size());
    const QString rest = LayoutChars::trimmedBlanks(QStringView(masked).mid(range.end(), end - range.end())).toString();
    if (rest.isEmpty() || isClosingPunctuation(rest.at(0))
        || !LayoutChars::isIdeographic(LayoutChars::codePointAt(rest, 0)))
        return true;
    const QString c = classified(rest);
    const auto opensWithOneOf = [&c](const QStringList& words) {
        for (const QString& w : words) {
            if (c.startsWith(w))
                return true;
        }
        return false;
    };
    if (opensWithOneOf(LayoutWords::chineseEnumeratorHeads()) || opensWithChineseVerb(c)
        || opensWithOneOf(LayoutWords::chineseClauseOpeners()))
        return true;
    return chineseRequest().contains(c);
}
}
