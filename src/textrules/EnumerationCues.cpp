#include "textrules/EnumerationCues.h"

#include "core/text/Regex.h"
#include "textrules/DictationPunctuation.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {
// Each cue is compiled once, on first use, and shared read-only.
struct Cues {
    std::array<Regex, 8> enumerationCues{{
        Regex(uR"((?i)\bfirst(?:ly)?\b[\s\S]+\bsecond(?:ly)?\b)"_s),
        Regex(uR"((?i)\b(?:item|number)\s+one\b[\s\S]+\b(?:item|number)\s+two\b)"_s),
        Regex(
            uR"((?i)\b(?:premi[eè]rement|en\s+premier)\b[\s\S]+\b(?:deuxi[eè]mement|secondement|en\s+deuxi[eè]me|en\s+second)\b)"_s),
        Regex(uR"(第\s*[一1１][\s\S]+第\s*[二2２])"_s),
        Regex(uR"(一是[\s\S]+二是)"_s),
        Regex(
            uR"((?i)\b(?:two|three|four|five|six|seven|eight|nine|ten|[2-9]|10)\s+(?:separate\s+)?(?:asks|requests|items|steps|checks|tasks|points)\b[^.!?\r\n:：]{0,100}[:：][\s\S]+(?:\band\b|[;；]))"_s),
        Regex(
            uR"((?:[两兩二三四五六七八九十]|[2-9]|10)\s*(?:个|個|项|項|条|條)\s*(?:要求|请求|請求|事项|事項|步骤|步驟|任务|任務|检查|檢查|要点|要點)[^。！？\r\n:：]{0,50}[:：][\s\S]+[、，,;；])"_s),
        Regex(
            uR"((?:^|[\s:：])1[.、)）:](?![0-9])\s*[\p{L}\p{N}][\s\S]+(?:\s|[;；])2[.、)）:](?![0-9])\s*[\p{L}\p{N}])"_s),
    }};
    std::array<Regex, 7> spokenEnumerationCues{{
        Regex(uR"((?i)\b(?:one|1)\s+is\b[\s\S]+\b(?:two|2)\b)"_s),
        Regex(
            uR"((?i)(?:^|[.!?;:,。！？；：，\n]\s*)(?:and\s+)?(?:the\s+)?(?:one|1)\s+is\b[\s\S]+[.!?;:,。！？；：，\n]\s*(?:and\s+)?(?:the\s+)?second\b)"_s),
        Regex(
            uR"((?i)[.!?;:,。！？；：，\n]\s*(?:and\s+)?(?:the\s+)?second(?:ly)?\b[\s\S]+[.!?;:,。！？；：，\n]\s*(?:and\s+)?(?:the\s+)?third(?:ly)?\b)"_s),
        Regex(
            uR"((?i)\b(?:two|three|four|five|six|seven|eight|nine|ten|[2-9]|10|a\s+few|a\s+couple(?:\s+of)?)\s+(?:\w+\s+)?(?:things|questions|items|points|steps|tasks|issues|reasons|options|ideas|changes|requests|asks|problems|bugs|updates|checks|topics)\b)"_s),
        Regex(
            uR"([两兩二三四五六七八九十几幾]\s*(?:个|個|件|点|點|项|項|条|條)\s*(?:事情|事|问题|問題|要求|事项|事項|步骤|步驟|任务|任務|原因|方面|想法|建议|建議|改动|改動))"_s),
        Regex(uR"(首先[\s\S]+(?:其次|第二|然后|然後|最后|最後))"_s),
        Regex(
            uR"((?i)\b(?:deux|trois|quatre|cinq|six|sept|huit|neuf|dix|quelques)\s+(?:\p{L}+\s+)?(?:choses|questions|[ée]tapes|t[âa]ches|probl[èe]mes|raisons|options|id[ée]es|demandes|remarques|sujets)\b)"_s),
    }};
};

const Cues& cues()
{
    static const Cues instance;
    return instance;
}

bool anyMatches(const auto& regexes, const QString& text)
{
    return std::any_of(regexes.begin(), regexes.end(), [&](const Regex& r) { return r.contains(text); });
}
}

namespace EnumerationCues {

bool hasExplicitEnumeration(const QString& text)
{
    return anyMatches(cues().enumerationCues, DictationPunctuation::proseWithoutLiterals(text));
}

bool hasSpokenEnumeration(const QString& text)
{
    const QString p = DictationPunctuation::proseWithoutLiterals(text);
    return anyMatches(cues().enumerationCues, p) || anyMatches(cues().spokenEnumerationCues, p);
}
}
