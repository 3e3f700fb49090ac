#include "textrules/HesitationWords.h"

#include "core/text/Regex.h"
#include "textrules/CleanupLanguagePolicy.h"
#include "textrules/DictationPunctuation.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// Each rule is compiled once, on first use, and shared read-only.
struct Rules {
    Regex hesitationOnly{uR"((?i)\A[\s,，.。;；]*(?:(?:um|uh|uhm|umm|erm|hmm|嗯+|呃+)(?:[\s,，.。;；]+|$))+\z)"_s};
    Regex fillerSoundWord{uR"(^(?:[Uu]u*m+|[Uu]u*h+|[Uu]hm|[Ee]e*r+m*|[Hh]mm+|[Mm]m+|[Aa]h+)$)"_s};
};

const Rules& rules()
{
    static const Rules instance;
    return instance;
}
}

namespace LocalCleanup {

const QSet<QString>& keptEnglishDoubles()
{
    static const QSet<QString> words{u"had"_s, u"that"_s, u"very"_s, u"so"_s,  u"really"_s, u"no"_s,
                                     u"too"_s, u"much"_s, u"yes"_s,  u"bye"_s, u"ha"_s};
    return words;
}

const QStringList& stutterProneChineseUnits()
{
    static const QStringList units{u"我觉得"_s, u"我们"_s, u"你们"_s, u"他们"_s, u"这个"_s, u"那个"_s, u"就是"_s,
                                   u"然后"_s,   u"所以"_s, u"但是"_s, u"因为"_s, u"如果"_s, u"我"_s,   u"你"_s,
                                   u"他"_s,     u"她"_s,   u"它"_s,   u"这"_s,   u"那"_s};
    return units;
}

bool isEmptyOrHesitationOnly(const QString& text, const Languages& languages)
{
    if (text.trimmed().isEmpty())
        return true;
    if (!CleanupLanguagePolicy::permitsWordRemoval(text, languages))
        return false;
    if (!DictationPunctuation::literalRanges(text).empty())
        return false;
    return rules().hesitationOnly.contains(text);
}

bool isFillerSound(const QString& word, bool afterNumber)
{
    // Every filler sound starts with one of these letters; most words are
    // decided without running the pattern.
    if (word.isEmpty() || !QStringView(u"UuEeHhMmAa").contains(word.front()) || word.size() > 12)
        return false;
    if (!rules().fillerSoundWord.matches(word))
        return false;
    if (afterNumber)
        return std::any_of(word.begin(), word.end(), [](QChar c) { return c.toLower() != u'm'; });
    return true;
}
}
