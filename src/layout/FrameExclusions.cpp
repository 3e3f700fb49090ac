// Framings that keep spoken ordinals as prose: a story told in order, a
// comparison, a chain of reasons.
#include "layout/LayoutIntent.h"
#include "layout/LayoutWords.h"
#include "layout/SentenceForms.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {
const std::array<Regex, 5>& comparisonPatterns()
{
    static const QString comparatives
        = u"better|worse|cheaper|faster|slower|easier|harder|bigger|smaller|higher|lower|simpler|safer|larger|shorter|longer|clearer|nicer|more|less"_s;
    static const std::array<Regex, 5> patterns{
        Regex(uR"(\bthan\b)"_s, Regex::Option::CaseInsensitive),
        Regex(
            uR"(^(?:(?:the|a|an|this|that|these|those|my|our|your|their|its|his|her)\s+)?(?:[\p{L}'\-]+\s+){0,2}(?:is|are|'s|was|were)\s+(?:much\s+|way\s+|a\s+lot\s+)?(?:)"_s
                + comparatives + uR"()\b)"_s,
            Regex::Option::CaseInsensitive),
        Regex(uR"(^(?:much\s+|way\s+|a\s+lot\s+)?(?:)"_s + comparatives + uR"()\b)"_s, Regex::Option::CaseInsensitive),
        Regex(uR"(\b(?:est|sont|c'est)\s+(?:plus|moins|meilleure?s?|pire)\b)"_s, Regex::Option::CaseInsensitive),
        Regex(uR"(比(?!如))"_s, Regex::Option::CaseInsensitive),
    };
    return patterns;
}

const Regex& chineseMore()
{
    static const Regex r(u"更"_s, Regex::Option::CaseInsensitive);
    return r;
}

const Regex& reasonPattern()
{
    static const Regex r(
        uR"(^(?:(?:because|since|cause|'cause|the\s+reason\s+is|puisque|car)\b|parce\s+que?\b|parce\s+qu'|因为|因為|由于|由於))"_s,
        Regex::Option::CaseInsensitive);
    return r;
}

// No comparison pattern matches a clause without one of these words.
bool mayCompare(const QString& c)
{
    static const QStringList cues{u"than"_s,    u"better"_s, u"worse"_s,  u"cheaper"_s, u"faster"_s, u"slower"_s,
                                  u"easier"_s,  u"harder"_s, u"bigger"_s, u"smaller"_s, u"higher"_s, u"lower"_s,
                                  u"simpler"_s, u"safer"_s,  u"larger"_s, u"shorter"_s, u"longer"_s, u"clearer"_s,
                                  u"nicer"_s,   u"more"_s,   u"less"_s,   u"plus"_s,    u"moins"_s,  u"meilleur"_s,
                                  u"pire"_s,    u"比"_s};
    return std::any_of(cues.begin(), cues.end(), [&c](const QString& cue) { return c.contains(cue); });
}

// The reason pattern is anchored; its words start with one of these.
bool mayGiveReason(const QString& c)
{
    return !c.isEmpty() && QStringView(u"bsc'tp因由").contains(c.front());
}

bool endsWithFrenchParticiple(const QString& w)
{
    for (const char16_t* e : {u"é", u"ée", u"és", u"ées", u"i", u"is", u"it", u"u", u"ue", u"us", u"ert", u"aint"}) {
        if (w.endsWith(QStringView(e)))
            return true;
    }
    return false;
}
}

namespace LayoutIntent {
bool isNarrative(const QString& sentence)
{
    const QString c = classified(sentence);
    if (c.contains(u'了') || c.contains(u'过') || c.contains(u'過'))
        return true;
    const QStringList t = narrativeTokens(c);
    if (t.isEmpty() || !LayoutWords::subjectPronouns().contains(t.at(0)))
        return false;
    const QStringList rest = t.mid(1, std::min<qsizetype>(t.size(), 4) - 1);
    for (qsizetype i = 0; i < std::min<qsizetype>(rest.size(), 2); ++i) {
        if (isEnglishPast(rest.at(i)))
            return true;
    }
    for (qsizetype i = 0; i < 2 && i < rest.size(); ++i) {
        if (LayoutWords::frenchAuxiliaries().contains(rest.at(i)) && i + 1 < rest.size()
            && endsWithFrenchParticiple(rest.at(i + 1)))
            return true;
    }
    return false;
}

std::optional<Exclusion> frameExclusion(const QString& text)
{
    if (isNarrative(text))
        return Exclusion::narrative;
    const QString c = classified(text);
    if (mayCompare(c)) {
        for (const Regex& pattern : comparisonPatterns()) {
            if (pattern.contains(c))
                return Exclusion::comparison;
        }
    }
    if (c.contains(u'更') && chineseMore().contains(c) && !isImperative(text) && !isQuestion(text)
        && !matchesRequestExpression(c))
        return Exclusion::comparison;
    if (mayGiveReason(c) && reasonPattern().contains(c))
        return Exclusion::reason;
    return std::nullopt;
}
}
