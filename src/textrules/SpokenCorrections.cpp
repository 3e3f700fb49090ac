// Spoken self-corrections ("at 3, no, 4"): the transcript is rewritten to
// the speaker's final version before a guard compares values, and local
// cleanup applies the strict reading to the text it types.
#include "textrules/MeaningGuard.h"

#include "core/text/Regex.h"
#include "core/text/TextMemo.h"
#include "textrules/CandidateMatches.h"

#include <QSet>
#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {
const QString prepositions
    = uR"((?:at|on|by|to|for|around|about|from|between|until|till|before|after|in|the|january|february|march|april|may|june|july|august|september|october|november|december|jan|feb|mar|apr|jun|jul|aug|sep|sept|oct|nov|dec))"_s;
const QString value = uR"([0-9]+(?:[:.][0-9]+)?(?:st|nd|rd|th)?(?:\s*(?:[ap]\.?\s?m\.?|o'clock)(?![\p{L}]))?)"_s;
const QString rangeSeparator = uR"(\s*(?:to|and|through|thru|until|till|-|–|—)\s*)"_s;
const QString bareCues = u"(?:actually|no|wait|sorry|oops)"_s;
const QString strongCues = uR"((?:i\s+mean|or\s+rather|make\s+that|scratch\s+that|correction))"_s;

// The words `prepositions` names, for a quick look before the rule.
const QSet<QString>& leadingWords()
{
    static const QSet<QString> words = [] {
        QString list = prepositions;
        list.remove(0, 3).chop(1);
        const QStringList parts = list.split(u'|');
        return QSet<QString>(parts.begin(), parts.end());
    }();
    return words;
}

// Whether a run of ASCII letters is in `lowerWords` in any case. Asked at
// every word of every transcript, so a short run is lowered into a small
// buffer rather than a new string.
bool containsLowered(const QSet<QString>& lowerWords, QStringView run)
{
    std::array<char16_t, 16> lowered{};
    if (run.size() > static_cast<qsizetype>(lowered.size()))
        return lowerWords.contains(run.toString().toLower());
    for (qsizetype i = 0; i < run.size(); ++i) {
        const char16_t c = run[i].unicode();
        lowered[static_cast<size_t>(i)] = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
    }
    return lowerWords.contains(QString::fromRawData(reinterpret_cast<const QChar*>(lowered.data()), run.size()));
}

QString correctionBlock(const QString& bare, const QString& strong, bool strict)
{
    const QString cue = u"(?:"_s + strong + u'|' + bare + u')';
    if (!strict)
        return uR"((?:[\s,—–-]+)"_s + cue + uR"()+[\s,:—–-]+)"_s;
    return uR"((?:(?:[\s,—–-]+)"_s + cue + uR"(){2,}[\s,:—–-]+|[\s,—–-]+)"_s + strong + uR"([\s,:—–-]+|[\s,—–-]+)"_s
        + bare + uR"(\s*[,:;—–-][\s,:—–-]*))"_s;
}

QString leading()
{
    return u"((?:"_s + prepositions + uR"(\s+){0,2}))"_s;
}

Regex valueCorrection(bool strict)
{
    return Regex(uR"((?i)(?<![\p{L}\p{N}.:]))"_s + leading() + u'(' + value + u')'
                 + correctionBlock(bareCues, strongCues, strict) + leading() + u'(' + value + uR"()(?![\p{N}]))"_s);
}

Regex rangeCorrection(bool strict)
{
    return Regex(uR"((?i)(?<![\p{L}\p{N}.:]))"_s + leading() + u'(' + value + u')' + rangeSeparator + u'(' + value
                 + u')' + correctionBlock(bareCues, strongCues, strict) + leading() + u'(' + value + rangeSeparator
                 + value + uR"()(?![\p{N}]))"_s);
}

const Regex& rangeEndBefore()
{
    static const Regex regex(uR"((?i)[0-9]+(?:st|nd|rd|th)?\s*(?:to|and|through|thru|until|till|-|–|—)\s*$)"_s);
    return regex;
}

const Regex& rangeStartAfter()
{
    static const Regex regex(uR"((?i)^\s*(?:to|and|through|thru|until|till|-|–|—)\s*[0-9])"_s);
    return regex;
}

struct Repair {
    Regex pattern;
    QString replacement;
};

const std::vector<Repair>& valueRepairs()
{
    static const std::vector<Repair> repairs = [] {
        const QString days = u"(?:monday|tuesday|wednesday|thursday|friday|saturday|sunday|today|tomorrow|tonight)"_s;
        const QString dayBlock = correctionBlock(
            u"(?:no|wait|sorry|oops)"_s,
            uR"((?:i\s+mean|or\s+rather|make\s+that|scratch\s+that|correction|actually[\s,]+no))"_s, true);
        std::vector<Repair> r;
        r.push_back(
            {Regex(
                 uR"((?i)(?<![\p{L}\p{N}.:])([0-9]+(?:[:.][0-9]+)?(?:st|nd|rd|th)?(?:\s*(?:[ap]\.?\s?m\.?|o'clock)(?![\p{L}]))?)(?:\s*(?:heures?|h)(?![\p{L}]))?(?:[\s,—–-]+(?:non|attends|attendez|pardon|enfin|plutôt(?!\s+qu)|je\s+veux\s+dire))+[\s,:—–-]+([0-9]+(?:[:.][0-9]+)?(?:st|nd|rd|th)?(?:\s*(?:[ap]\.?\s?m\.?|o'clock)(?![\p{L}]))?)(?![\p{N}]))"_s),
             u"$2"_s});
        r.push_back(
            {Regex(
                 uR"((?<![0-9零〇一二三四五六七八九十两兩点點])((?:[0-9]+|[零〇一二三四五六七八九十两兩]+)(?:[点點](?:半|(?:[0-9]+|[零〇一二三四五六七八九十]+)分?)?)?)\s*[,，]\s*不[对對]\s*[,，]?\s*((?:[0-9]+|[零〇一二三四五六七八九十两兩]+)(?:[点點](?:半|(?:[0-9]+|[零〇一二三四五六七八九十]+)分?)?)?)(?![0-9零〇一二三四五六七八九十两兩点點]))"_s),
             u"$2"_s});
        r.push_back(
            {Regex(uR"((?i)(?<![\p{L}]))"_s + days + dayBlock + u"((?:on\\s+)?"_s + days + uR"()(?![\p{L}]))"_s),
             u"$1"_s});
        r.push_back(
            {Regex(uR"((周[一二三四五六日天])\s*[,，]\s*不[对對]\s*[,，]\s*(周[一二三四五六日天]))"_s), u"$2"_s});
        r.push_back(
            {Regex(
                 uR"(([零〇一二三四五六七八九十百千万兩两0-9]+)(周|週|天|小时|小時|分钟|分鐘|个月|個月|年)\s*[,，]\s*不[对對]\s*[,，]\s*([零〇一二三四五六七八九十百千万兩两0-9]+)\2)"_s),
             u"$3$2"_s});
        r.push_back(
            {Regex(
                 uR"((?<!不是)(周[一二三四五六日天])\s*不[对對]\s*(周[一二三四五六日天])(?=去|来|來|开会|開會|测试|測試|发布|發布|提交|交付|见面|見面|出发|出發|到达|到達|上线|上線))"_s),
             u"$2"_s});
        return r;
    }();
    return repairs;
}

const std::array<Regex, 4>& wordRepairs()
{
    static const std::array<Regex, 4> repairs = [] {
        const QString w = uR"([\p{L}\p{N}&&[^\p{Han}]])"_s;
        const auto make = [&](const QString& middle) {
            return Regex(u"(?i)(?<!"_s + w + u")("_s + w + middle + w + u"+)(?!"_s + w + u')');
        };
        return std::array<Regex, 4>{
            make(uR"(+)[\s,?.!—–-]+(?:no[\s,]+)+not\s+\1\s*[,，—–]\s*()"_s),
            make(uR"(+)[\s,—–-]+no\s*,?\s*(?:wait(?:\s*,?\s*make\s+that)?|make\s+that)\s*[,—–-]?\s*()"_s),
            make(uR"(+)\s*[,，—–]\s*sorry(?:\s+i\s+mean)?\s*[,，—–]\s*()"_s),
            make(uR"(+)\s*[,，—–]?\s*no\s*[,，]?\s*sorry(?:\s+i\s+mean)?\s*[,，—–]?\s*()"_s),
        };
    }();
    return repairs;
}

// Where a word repair may begin: a word that no letter or number precedes,
// followed by separators (white space, commas, dashes, stops) and the cue,
// whose first two letters are `cueOpening` in either case ("no" of "no"
// and "not", "so" of "sorry"); where the rule lets the cue follow the
// repeated word without a separator (`cueMayJoinWord`), any word holding
// those letters after its first. The repeated word and the cue are all a
// match needs to begin, so the engine is spared every other word of the
// text. Unsure (a candidate) wherever a character outside ASCII stands in
// the way: it may be a letter, a separator or fold into the cue's letters.
std::vector<qsizetype> wordRepairStarts(const QString& text, QStringView cueOpening, bool cueMayJoinWord)
{
    const auto isAsciiWord
        = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'); };
    const auto isAsciiSeparator = [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v' || c == u',' || c == u'?'
            || c == u'.' || c == u'!' || c == u'-';
    };
    const auto fold = [](QChar c) { return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c; };
    // Whether the cue may open at `at`: its letters there, or a character
    // outside ASCII that may stand for one.
    const auto cueAt = [&](qsizetype at) {
        for (qsizetype k = 0; k < cueOpening.size(); ++k, ++at) {
            if (at >= text.size())
                return false;
            if (text[at].unicode() >= 0x80)
                return true;
            if (fold(text[at]) != cueOpening[k])
                return false;
        }
        return true;
    };
    const auto cueMayFollow = [&](qsizetype end) {
        while (end < text.size() && text[end].unicode() < 0x80 && isAsciiSeparator(text[end]))
            ++end;
        return cueAt(end);
    };
    std::vector<qsizetype> starts;
    qsizetype p = 0;
    while (p < text.size()) {
        const QChar c = text[p];
        const bool mayOpen = (c.unicode() >= 0x80 && !c.isLowSurrogate()) || isAsciiWord(c);
        if (!mayOpen || (p > 0 && isAsciiWord(text[p - 1]))) {
            ++p;
            continue;
        }
        qsizetype end = p;
        while (end < text.size() && isAsciiWord(text[end]))
            ++end;
        // A word that opens with a character outside ASCII or runs into one
        // is left to the rule.
        const bool unsure = c.unicode() >= 0x80 || (end < text.size() && text[end].unicode() >= 0x80);
        bool joined = false;
        for (qsizetype k = p + 1; cueMayJoinWord && !joined && k + cueOpening.size() <= end; ++k)
            joined = cueAt(k);
        if (unsure || joined || cueMayFollow(end))
            starts.push_back(p);
        p = unsure ? p + 1 : end;
    }
    return starts;
}

// One pass: every match, handled from the last to the first so earlier
// offsets stay valid.
// Whether up to `words` leading words, each followed by white space, can
// stand at `p` before a digit. Unsure (true) where a character outside
// ASCII might fold into a word or be white space the rule knows.
bool mayLeadToValue(const QString& text, qsizetype p, int words)
{
    for (int word = 0; word < words; ++word) {
        qsizetype end = p;
        while (end < text.size() && text[end].unicode() < 0x80 && text[end].isLetter())
            ++end;
        if (text[p].unicode() >= 0x80 || (end < text.size() && text[end].unicode() >= 0x80))
            return true;
        if (!containsLowered(leadingWords(), QStringView(text).sliced(p, end - p)))
            return false;
        qsizetype next = end;
        while (next < text.size() && text[next].isSpace())
            ++next;
        if (next == end || next >= text.size())
            return false;
        if (text[next].unicode() >= 0x80 || (text[next] >= u'0' && text[next] <= u'9'))
            return true;
        p = next;
    }
    return false;
}

// Whether a correction cue may begin at `at`, a letter after a separator:
// the ASCII word there is a cue's first word in any case ("i" of "i mean",
// "or" of "or rather", "make", "scratch"), a cue being followed by a
// separator in every form of the rule. Unsure (true) where a character
// outside ASCII stands at or right after the word: it may fold into one.
bool mayOpenCue(const QString& text, qsizetype at)
{
    qsizetype end = at;
    while (end < text.size() && text[end].unicode() < 0x80 && text[end].isLetter())
        ++end;
    if (end == at || (end < text.size() && text[end].unicode() >= 0x80))
        return true;
    const QStringView word = QStringView(text).sliced(at, end - at);
    for (const QStringView cue : {QStringView(u"actually"), QStringView(u"no"), QStringView(u"wait"),
                                  QStringView(u"sorry"), QStringView(u"oops"), QStringView(u"i"), QStringView(u"or"),
                                  QStringView(u"make"), QStringView(u"scratch"), QStringView(u"correction")}) {
        if (word.size() == cue.size() && word.compare(cue, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Whether a correction starting at `p` can reach its cue. Before the cue a
// match holds only up to two leading words, the values (digits, ":" or "."
// parts, an ordinal ending, "a.m." or "o'clock"), a range word and the
// separators: no other character, and far fewer than 64 letters (any letter
// counts, as a letter outside ASCII may fold into one of the rule's). The
// cue itself opens with a letter right after a separator.
bool mayReachCue(const QString& text, qsizetype p)
{
    // From the first digit on, only the values' own words stand before the
    // cue: two values of at most eight letters each ("th" and "o'clock")
    // and a range word of at most seven ("through"). A character that folds
    // into two letters ("ﬆ") only makes the count smaller.
    constexpr int lettersAfterValueStart = 8 + 7 + 8;
    const auto isSeparator = [](QChar c) { return c.isSpace() || c == u',' || c == u'—' || c == u'–' || c == u'-'; };
    int letters = 0;
    int lettersAfterDigit = -1;
    for (qsizetype i = p; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9' && lettersAfterDigit < 0)
            lettersAfterDigit = 0;
        if (c.isLetter() || c.isSurrogate()) {
            if (i > p && isSeparator(text[i - 1]) && mayOpenCue(text, i))
                return true;
            if (++letters > 64)
                return false;
            if (lettersAfterDigit >= 0 && ++lettersAfterDigit > lettersAfterValueStart)
                return false;
        } else if (!((c >= u'0' && c <= u'9') || isSeparator(c) || c == u'.' || c == u':' || c == u'\'')) {
            return false;
        }
    }
    return false;
}

// Where a value or range correction may begin: where no letter, number,
// "." or ":" stands before, at a digit or at one of the leading words (any
// case; a letter outside ASCII next to the word may fold into it), with a
// cue within reach.
std::vector<qsizetype> correctionStarts(const QString& text)
{
    std::vector<qsizetype> starts;
    for (qsizetype p = 0; p < text.size(); ++p) {
        const QChar c = text[p];
        if (p > 0) {
            const QChar before = text[p - 1];
            if (before.isLetter() || before.isNumber() || before == u'.' || before == u':')
                continue;
        }
        if (c >= u'0' && c <= u'9') {
            if (mayReachCue(text, p))
                starts.push_back(p);
            continue;
        }
        if (!c.isLetter())
            continue;
        if (mayLeadToValue(text, p, 2) && mayReachCue(text, p))
            starts.push_back(p);
    }
    return starts;
}

// Whether the text before a value ends in a range's first value and its
// separator ("4 to "): the rule anchored at the end, run on the stretch
// any such match needs (white space, the separator word or dash, an
// ordinal ending, the last digit) rather than on all the text before.
bool endsInRangeStart(const QString& before)
{
    qsizetype at = before.size();
    while (at > 0 && before[at - 1].isSpace())
        --at;
    for (int taken = 0; at > 0 && taken < 9
         && (before[at - 1].isLetter() || before[at - 1] == u'-' || before[at - 1] == u'–' || before[at - 1] == u'—');
         ++taken)
        --at;
    while (at > 0 && before[at - 1].isSpace())
        --at;
    at = std::max<qsizetype>(0, at - 3);
    return rangeEndBefore().contains(before.mid(at));
}

QString correctionPass(const QString& text, const std::vector<qsizetype>& starts, const Regex& pattern,
                       int newLeadingGroup, int newValueGroup, bool valuePass)
{
    const auto matches = CandidateMatches::at(pattern, text, starts);
    QString out = text;
    for (auto it = matches.rbegin(); it != matches.rend(); ++it) {
        const auto& m = *it;
        if (valuePass) {
            const QString before = text.left(m.groups[1]->start);
            const QString after = text.mid(m.groups[3]->end());
            if (endsInRangeStart(before) && rangeStartAfter().contains(after))
                continue;
        }
        QStringList kept = m.captured(text, 1).simplified().split(u' ', Qt::SkipEmptyParts);
        const QStringList newWords = m.captured(text, newLeadingGroup).simplified().split(u' ', Qt::SkipEmptyParts);
        const qsizetype k = std::min(kept.size(), newWords.size());
        kept = kept.mid(0, kept.size() - k) + newWords;
        QString replacement = kept.isEmpty() ? QString() : kept.join(u' ') + u' ';
        replacement += m.captured(text, newValueGroup);
        out.replace(m.range.start, m.range.length, replacement);
    }
    return out;
}

bool hasAsciiDigit(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Every value or range correction needs a cue word between the values.
bool findCorrectionCue(const QString& text)
{
    static const Regex cue(uR"((?i)\b(?:actually|no|wait|sorry|oops|mean|rather|make|scratch|correction)\b)"_s);
    // In ASCII text a cue is a whole word run.
    if (const auto runs = CandidateMatches::asciiWordRuns(text)) {
        return std::any_of(runs->begin(), runs->end(), [&](const CandidateMatches::WordRun& run) {
            return CandidateMatches::isOneOf(text, run,
                                             {u"actually", u"no", u"wait", u"sorry", u"oops", u"mean", u"rather",
                                              u"make", u"scratch", u"correction"});
        });
    }
    // Elsewhere it is tried where a cue word may start, until one matches.
    for (const qsizetype start :
         CandidateMatches::wordStartsOf(text,
                                        {u"actually", u"no", u"wait", u"sorry", u"oops", u"mean", u"rather", u"make",
                                         u"scratch", u"correction"})) {
        if (cue.matchAt(text, start))
            return true;
    }
    return false;
}

// The value passes and the day repair ask this of the same text.
bool hasCorrectionCue(const QString& text)
{
    thread_local TextMemo<bool, 2> memo;
    return memo.get(text, [&] { return findCorrectionCue(text); });
}

bool hasFrenchCue(const QString& text)
{
    for (const char16_t* word : {u"non", u"attend", u"pardon", u"enfin", u"plutôt", u"veux"}) {
        if (CandidateMatches::containsIgnoringCase(text, QStringView(word)))
            return true;
    }
    return false;
}

// Every Chinese repair turns on "不对" (or "不對"): the speaker's "no, that's
// wrong" between the two values.
bool hasChineseCue(const QString& text)
{
    for (qsizetype at = text.indexOf(u'不'); at >= 0 && at + 1 < text.size(); at = text.indexOf(u'不', at + 1)) {
        if (text[at + 1] == u'对' || text[at + 1] == u'對')
            return true;
    }
    return false;
}

// Whether a repair can match at all. The passes run on every transcript the
// guards see, so each pattern is skipped when the text lacks what it needs:
// the value passes a digit, the Chinese repairs their cue, the day repair a
// day word.
bool repairMayMatch(size_t index, const QString& text)
{
    switch (index) {
    case 0:
        return hasAsciiDigit(text) && hasFrenchCue(text);
    case 2:
        return (CandidateMatches::containsIgnoringCase(text, u"day")
                || CandidateMatches::containsIgnoringCase(text, u"tomorrow")
                || CandidateMatches::containsIgnoringCase(text, u"tonight"))
            && hasCorrectionCue(text);
    default:
        return hasChineseCue(text);
    }
}

// Where a value repair may begin. The French one opens with a digit that no
// digit precedes; the day one with a day word that no letter precedes,
// followed by a separator (a word outside ASCII, or one that runs into such
// a letter, may fold into one). The Chinese ones run where their cue is.
std::optional<std::vector<qsizetype>> repairStarts(size_t index, const QString& text)
{
    static const QSet<QString> days{u"monday"_s,   u"tuesday"_s, u"wednesday"_s, u"thursday"_s, u"friday"_s,
                                    u"saturday"_s, u"sunday"_s,  u"today"_s,     u"tomorrow"_s, u"tonight"_s};
    std::vector<qsizetype> starts;
    switch (index) {
    case 0:
        for (qsizetype p = 0; p < text.size(); ++p) {
            if (text[p] >= u'0' && text[p] <= u'9' && (p == 0 || !(text[p - 1] >= u'0' && text[p - 1] <= u'9')))
                starts.push_back(p);
        }
        return starts;
    case 2:
        for (qsizetype p = 0; p < text.size(); ++p) {
            const QChar c = text[p];
            if (!(c.isLetter() || c.isSurrogate()) || (p > 0 && text[p - 1].isLetter()))
                continue;
            qsizetype end = p;
            while (end < text.size() && text[end].unicode() < 0x80 && text[end].isLetter())
                ++end;
            if (end == p || (end < text.size() && text[end].unicode() >= 0x80)
                || containsLowered(days, QStringView(text).sliced(p, end - p)))
                starts.push_back(p);
        }
        return starts;
    default:
        return std::nullopt;
    }
}

QString resolvedValues(const QString& text, bool strict)
{
    static const Regex lenientRange = rangeCorrection(false);
    static const Regex strictRange = rangeCorrection(true);
    static const Regex lenientValue = valueCorrection(false);
    static const Regex strictValue = valueCorrection(true);
    QString out = text;
    if (hasAsciiDigit(out) && hasCorrectionCue(out)) {
        // Both passes begin where the same starts are; the scan for them is
        // done again only when the range pass changed the text.
        const auto starts = correctionStarts(out);
        const QString ranged = correctionPass(out, starts, strict ? strictRange : lenientRange, 4, 5, false);
        out = correctionPass(ranged, ranged == out ? starts : correctionStarts(ranged),
                             strict ? strictValue : lenientValue, 3, 4, true);
    }
    const auto& repairs = valueRepairs();
    for (size_t i = 0; i < repairs.size(); ++i) {
        if (!repairMayMatch(i, out))
            continue;
        if (const auto starts = repairStarts(i, out))
            out = CandidateMatches::replaced(out, CandidateMatches::at(repairs[i].pattern, out, *starts),
                                             repairs[i].replacement);
        else
            out = repairs[i].pattern.replace(out, repairs[i].replacement);
    }
    return out;
}
}

namespace MeaningGuard {
namespace {
QString resolvedExplicitly(const QString& text);
}

QString resolveExplicitCorrections(const QString& text)
{
    // The guards resolve the same transcript several times over.
    thread_local TextMemo<QString> memo;
    return memo.get(text, [&] { return resolvedExplicitly(text); });
}

namespace {
// A speaker who restarts the phrase says its first word again ("the café,
// no wait, the bar"): the repair, which keeps only the word after the cue
// (its second group), then also takes the word before the one it replaces,
// or the text would read "the the bar". None a previous repair has taken.
void takeRestatedWord(const QString& text, Regex::Match& match, qsizetype previousEnd)
{
    if (match.groups.size() < 2 || !match.groups[1])
        return;
    const auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c.isMark(); };
    qsizetype beforeEnd = match.range.start;
    while (beforeEnd > previousEnd && text[beforeEnd - 1].isSpace())
        --beforeEnd;
    qsizetype before = beforeEnd;
    while (before > previousEnd && isWordChar(text[before - 1]))
        --before;
    // Only a whole word, set apart from the one replaced.
    if (before == beforeEnd || beforeEnd == match.range.start || (before > 0 && isWordChar(text[before - 1])))
        return;
    const QStringView restated = QStringView(text).sliced(match.groups[1]->start, match.groups[1]->length);
    if (QStringView(text).sliced(before, beforeEnd - before).compare(restated, Qt::CaseInsensitive) != 0)
        return;
    match.range.length += match.range.start - before;
    match.range.start = before;
}

QString resolvedExplicitly(const QString& text)
{
    QString out = resolvedValues(text, false);
    // Each word repair needs its cue word: "not", "wait" or "make", "sorry".
    const bool sorry = CandidateMatches::containsIgnoringCase(out, u"sorry");
    const std::array<bool, 4> needed{
        MeaningGuard::hasWord(out, u"not"),
        CandidateMatches::containsIgnoringCase(out, u"wait") || CandidateMatches::containsIgnoringCase(out, u"make"),
        sorry, sorry};
    // Repair 2's cue opens with "sorry", the others' with "no" or "not";
    // only repair 3 lets its cue follow the word with no separator.
    static constexpr std::array<QStringView, 4> cueOpenings{u"no", u"no", u"so", u"no"};
    for (size_t i = 0; i < wordRepairs().size(); ++i) {
        if (!needed[i])
            continue;
        const auto starts = wordRepairStarts(out, cueOpenings[i], i == 3);
        auto matches = CandidateMatches::at(wordRepairs()[i], out, starts);
        qsizetype previousEnd = 0;
        for (Regex::Match& match : matches) {
            takeRestatedWord(out, match, previousEnd);
            previousEnd = match.range.end();
        }
        out = CandidateMatches::replaced(out, matches, u"$2");
    }
    return out;
}
}

QString resolveValueCorrections(const QString& text)
{
    return resolvedValues(text, true);
}
}
