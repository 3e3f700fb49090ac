// The layout intent of a whole transcript: frame exclusions first, then an
// ordinal list, a counted list or a task run, with the letter and topic
// flags beside whatever kind is found.
#include "layout/LayoutIntent.h"
#include "layout/SentenceForms.h"
#include "textrules/DictationPunctuation.h"
#include "textrules/EnumerationCues.h"

namespace {
using namespace LayoutIntent;

// The text with every literal replaced by one space, last range first, so
// the script is read from prose only.
QString literalsAsSpaces(const QString& text)
{
    const auto ranges = DictationPunctuation::literalRanges(text);
    if (ranges.empty())
        return text;
    QString out = text;
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it)
        out.replace(it->start, it->length, QStringLiteral(" "));
    return out;
}

struct Trailing {
    bool afterthought = false;
    bool unmarked = false;
    bool refersBack = false;
};

Trailing trailingFlags(const QStringList& trailing)
{
    Trailing t;
    if (trailing.isEmpty())
        return t;
    t.afterthought = opensWithAfterthought(trailing.first());
    for (const QString& s : trailing) {
        t.unmarked = t.unmarked || !opensWithAfterthought(s);
        t.refersBack = t.refersBack || refersBackToOneItem(s);
    }
    return t;
}

bool standsAlone(const QString& item)
{
    if (opensWithAfterthought(item) || !(isImperative(item) || isQuestion(item)))
        return false;
    const QStringList tokens = narrativeTokens(classified(item));
    return tokens.isEmpty() || !pronounOrDeterminer().contains(tokens.first());
}

Result countedList(const QStringList& body, int announced, const Result& base)
{
    Result r = base;
    r.kind = Kind::countedList;
    r.itemCount = announced;
    r.announcedCount = announced;
    r.hasIntroduction = true;
    r.introIsRequest = isNeedIntro(body.first());
    const QStringList rest = body.mid(1);
    const QStringList items = rest.mid(0, announced);
    const Trailing t = trailingFlags(rest.mid(items.size()));
    r.hasAfterthought = t.afterthought;
    r.trailingUnmarked = t.unmarked;
    r.trailingRefersBack = t.refersBack;
    r.strong = isNeedIntro(body.first()) && !isNarrative(body.first()) && items.size() == announced && !t.unmarked
        && std::all_of(items.begin(), items.end(), standsAlone);
    return r;
}

bool isTaskRun(const QStringList& body, const QString& prose)
{
    if (ordinalWord().contains(prose) || countPhraseValue(prose))
        return false;
    return std::all_of(body.begin(), body.end(),
                       [](const QString& s) { return !opensWithAfterthought(s) && !isQuestion(s) && isImperative(s); });
}
}

namespace LayoutIntent {
Result analyze(const QString& transcript)
{
    const Sentences s = sentences(transcript);
    if (s.all.isEmpty())
        return Result();
    const QString prose = literalsAsSpaces(DictationPunctuation::formatSpokenAddresses(transcript));
    Result base;
    base.letter = s.letter;
    base.script = script(prose);
    base.topicShift = !qualifyingTopicShiftMarkers(topicSentences(s)).isEmpty();
    if (s.body.isEmpty())
        return base;

    std::vector<int> clauseCounts;
    std::vector<OrdinalPair> ordinals;
    clauseCounts.reserve(s.body.size());
    for (qsizetype i = 0; i < s.body.size(); ++i) {
        ClauseScan scan = clauseScan(s.body.at(i), true);
        clauseCounts.push_back(scan.clauses);
        for (OrdinalMatch& m : scan.ordinals)
            ordinals.push_back({i, std::move(m)});
    }
    for (const OrdinalPair& p : ordinals) {
        if (const auto exclusion = frameExclusion(p.match.clause)) {
            Result r = base;
            r.exclusion = exclusion;
            return r;
        }
    }
    const auto announced = countPhraseValue(s.body.first());
    std::optional<Exclusion> exclusion;
    if (ordinals.size() >= 2) {
        if (EnumerationCues::hasSpokenEnumeration(transcript)) {
            if (auto list = ordinalList(s.body, ordinals, clauseCounts, announced, base))
                return *list;
        } else {
            exclusion = Exclusion::gate;
        }
    }
    if (!ordinals.empty()) {
        Result r = base;
        r.exclusion = exclusion;
        return r;
    }
    if (announced && *announced >= 2 && *announced <= 10)
        return countedList(s.body, *announced, base);
    if (base.script == Script::cjk)
        return base;
    if (s.body.size() >= 3 && s.body.size() <= 12 && isTaskRun(s.body, prose)) {
        Result r = base;
        r.kind = Kind::taskRun;
        r.itemCount = static_cast<int>(s.body.size());
        r.strong = true;
        return r;
    }
    return base;
}
}
