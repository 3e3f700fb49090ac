#include "cleanup/rules/LocalCleanup.h"

#include "core/text/Ideographs.h"
#include "cleanup/rules/RuleCandidates.h"
#include "core/text/Regex.h"
#include "textrules/CandidateMatches.h"
#include "textrules/CharacterBoundaries.h"
#include "textrules/CleanupLanguagePolicy.h"
#include "textrules/DictationPunctuation.h"
#include "textrules/MeaningGuard.h"

#include <algorithm>
#include <optional>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

using namespace Qt::StringLiterals;

namespace {
// The first code unit of each of `units`.
QString firstUnitsOf(const QStringList& units)
{
    QString out;
    for (const QString& unit : units) {
        if (!unit.isEmpty() && !out.contains(unit[0]))
            out += unit[0];
    }
    return out;
}

// Each rule is compiled once, on first use, and shared read-only.
struct Rules {
    Regex englishFillers{
        uR"((?<![\p{L}\p{N}'’-])(?:[Uu]u*m+|[Uu]u*h+|[Uu]hm|[Ee]e*r+m*|[Hh]mm+|(?<![0-9][ \t]?)[Mm]m+|[Aa]h+)(?![\p{L}\p{N}'’-])[,，]?\s*)"_s};
    Regex englishPhrases{uR"((?i)(?<![\p{L}\p{N}])you know[,，]\s*)"_s};
    Regex openingIMean{uR"((?im)(^|[.!?。！？][ \t]+)[ \t]*i mean[,，][ \t]*)"_s};
    Regex correctionIMean{uR"((?i)(?<![\p{L}\p{N}])i mean[,，])"_s};
    Regex leadingSo{
        uR"((?im)^([ \t]*)(?:(?:okay|ok|alright|all right)[,.]?[ \t]+)?so\b[,.]?[ \t]+(?!(?:far|much|many|that|what|long|to|too|very|on)\b)(?=\S))"_s};
    Regex cjkFillers{uR"((?:嗯+|呃+)[，,]?\s*|(?<![\p{Han}])额+(?![\p{Han}])[，,]?\s*)"_s};
    Regex cjkLeadingFillers{
        uR"((?:^|(?<=[，。！？；：,.!?;:]))\s*(?:那个|这个)+(?:[，,]\s*|\s+|(?=我|你|他|她|咱|大家)))"_s};
    Regex cjkLeadingConnectors{uR"((?:^|(?<=[，。！？；：,.!?;:]))\s*(?:就是说|就是|然后)[，,]\s*)"_s};
    Regex repeatedWord = [] {
        QStringList kept(LocalCleanup::keptEnglishDoubles().begin(), LocalCleanup::keptEnglishDoubles().end());
        std::sort(kept.begin(), kept.end());
        return Regex(uR"((?i)\b(?!(?:)"_s + kept.join(u'|') + uR"()\b)(\p{L}{2,}(?:['’]\p{L}+)?)(?:[,，]?\s+\1\b)+)"_s);
    }();
    Regex repeatedPhrase{uR"((?i)\b((?:\p{L}+(?:['’]\p{L}+)?\s+){1,3}\p{L}+(?:['’]\p{L}+)?)(?:[,，]?\s+\1\b)+)"_s};
    // The stutter-prone units of two or more characters, and the single
    // characters; each rule below opens with one of them.
    QStringList cjkUnits = [] {
        QStringList units;
        for (const QString& unit : LocalCleanup::stutterProneChineseUnits()) {
            if (unit.size() >= 2)
                units << unit;
        }
        return units;
    }();
    QString cjkSingles = [] {
        QString singles;
        for (const QString& unit : LocalCleanup::stutterProneChineseUnits()) {
            if (unit.size() == 1)
                singles += unit;
        }
        return singles;
    }();
    QString cjkUnitOpenings = firstUnitsOf(cjkUnits);
    Regex repeatedCJKUnit{u'(' + cjkUnits.join(u'|') + uR"()(?:[，,]?\s*\1)+)"_s};
    Regex repeatedCJKSingle{uR"((?:^|(?<=[\s，。！？；：、,.!?;:]))([)"_s + cjkSingles + uR"(])(?:[，,]?\s*\1)+)"_s};
    Regex repeatedCJKAfterPause{uR"(([\p{Han}]{1,4})(?:(?:[，,]\s*|\s+)\1(?![\p{Han}]))+)"_s};
    Regex anyRepeatedWord{uR"((?i)\b(\p{L}{2,})(?:[,，]?\s+\1\b)+)"_s};
    Regex anyRepeatedCJK{uR"(([\p{Han}]{2,4})[，,]?\1)"_s};
    Regex spaceBeforeCJKPunct{uR"(\s+([，。！？、；：）」』”]))"_s};
    Regex spaceAfterCJKOpen{uR"(([（「『“])\s+)"_s};
    Regex spaceBeforeFrenchHighPunct{uR"([ \t\u00A0\u202F]+([!?;:])(?=\s|$))"_s};
    Regex spaceBeforeCommaOrPeriod{uR"(\s+([,.])(?=\s|$))"_s};
    Regex spaceBeforeCommaKeepingDot{uR"(\s+(,)(?=\s|$))"_s};
    Regex spaceBeforeLatinPunct{uR"(\s+([,.!?;:])(?=\s|$))"_s};
    Regex spaceBeforeLatinPunctKeepingDot{uR"(\s+([,!?;:])(?=\s|$))"_s};
    Regex multiSpace{uR"([ \t]{2,})"_s};
};

const Rules& rules()
{
    static const Rules instance;
    return instance;
}

const QString group1 = u"$1"_s;

bool isSpaceSeparatorOrTab(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString trimmedLine(QStringView line)
{
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && isSpaceSeparatorOrTab(line[start]))
        ++start;
    while (end > start && isSpaceSeparatorOrTab(line[end - 1]))
        --end;
    return line.mid(start, end - start).toString();
}

// Whether a CJK rule can match at all: they all need a Han character, CJK
// punctuation or a curly double quote. Most English transcripts skip them.
bool hasCJK(const QString& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x2E80 || c == u'“' || c == u'”'; });
}

// Each match of a repeat rule by its first group (the "$1" template), the
// rule tried only where a repeat may begin.
QString collapsingRepeats(const Regex& rule, const QString& text, size_t repeatReach)
{
    return CandidateMatches::replacedByFirstGroup(
        text, CandidateMatches::at(rule, text, RuleCandidates::repeatStarts(text, repeatReach)));
}

QString withoutFillerSounds(const Regex& rule, const QString& text)
{
    return CandidateMatches::replaced(text, CandidateMatches::at(rule, text, RuleCandidates::fillerSoundStarts(text)),
                                      {});
}

// The marks after which the leading Chinese fillers and connectors may
// stand (their rules open "(?:^|(?<=[...]))").
constexpr QStringView cjkClauseMarks = u"，。！？；：,.!?;:";

// A rule tried only at `starts`, each match replaced by the template.
QString replacedAt(const Regex& rule, const QString& text, const std::vector<qsizetype>& starts,
                   QStringView replacementTemplate)
{
    return CandidateMatches::replaced(text, CandidateMatches::at(rule, text, starts), replacementTemplate);
}

// A rule that opens with one of `openings`, tried only there.
QString replacedFrom(const Regex& rule, const QString& text, QStringView openings, QStringView replacementTemplate)
{
    std::vector<qsizetype> starts;
    CandidateMatches::addPositionsOf(text, openings, starts);
    return replacedAt(rule, text, starts, replacementTemplate);
}

// Where a rule opening with a run of white space before one of `marks` may
// match: every white space character of a run that ends at such a mark.
// QChar's white space holds every character the engine's "\s" does.
std::vector<qsizetype> spaceBefore(const QString& text, QStringView marks)
{
    std::vector<qsizetype> starts;
    for (qsizetype i = 0; i < text.size();) {
        if (!text[i].isSpace()) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && text[end].isSpace())
            ++end;
        if (end < text.size() && std::find(marks.begin(), marks.end(), text[end]) != marks.end()) {
            for (qsizetype k = i; k < end; ++k)
                starts.push_back(k);
        }
        i = end;
    }
    return starts;
}

// "[ \t]{2,}": where two spaces or tabs stand together.
std::vector<qsizetype> doubleSpaces(const QString& text)
{
    std::vector<qsizetype> starts;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if ((text[i] == u' ' || text[i] == u'\t') && (text[i + 1] == u' ' || text[i + 1] == u'\t'))
            starts.push_back(i);
    }
    return starts;
}

// Where `[\p{Han}]{1,4}` followed by a comma or white space may begin: a
// code unit of Han's range (a supplementary ideograph opens with its high
// surrogate) with such a separator within the next eight code units.
std::vector<qsizetype> hanBeforePause(const QString& text)
{
    std::vector<qsizetype> starts;
    qsizetype nextPause = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x2E80 || c.isLowSurrogate())
            continue;
        if (nextPause <= i) {
            nextPause = i + 1;
            while (nextPause < text.size() && text[nextPause] != u'，' && text[nextPause] != u','
                   && !text[nextPause].isSpace())
                ++nextPause;
        }
        if (nextPause < text.size() && nextPause - i <= 8)
            starts.push_back(i);
    }
    return starts;
}

// The spacing rules around Han text, written as scans: as patterns they
// open with a lookbehind, which the engine tries at every position.
bool isSpaceOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The scalar that ends right before `at`, or starts at it; 0 outside the
// text. An unpaired surrogate reads as itself, which no rule here matches.
char32_t scalarBefore(const QString& text, qsizetype at)
{
    if (at <= 0)
        return 0;
    if (text[at - 1].isLowSurrogate() && at >= 2 && text[at - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[at - 2], text[at - 1]);
    return text[at - 1].unicode();
}

char32_t scalarAt(const QString& text, qsizetype at)
{
    if (at >= text.size())
        return 0;
    if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[at], text[at + 1]);
    return text[at].unicode();
}

bool isAsciiLetterOrDigit(char32_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// Runs of spaces and tabs dropped where `drops(before, after)` holds for
// the scalars around the run.
template <typename Drops>
QString withoutSpaceRuns(const QString& text, Drops drops)
{
    QString out;
    qsizetype cursor = 0;
    for (qsizetype i = 0; i < text.size();) {
        if (!isSpaceOrTab(text[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && isSpaceOrTab(text[end]))
            ++end;
        if (drops(scalarBefore(text, i), scalarAt(text, end))) {
            out += QStringView(text).mid(cursor, i - cursor);
            cursor = end;
        }
        i = end;
    }
    if (cursor == 0)
        return text;
    out += QStringView(text).mid(cursor);
    return out;
}

// A space put between two scalars where `joins(before, after)` holds.
template <typename Joins>
QString spacedBetween(const QString& text, Joins joins)
{
    QString out;
    qsizetype cursor = 0;
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i].isLowSurrogate() && text[i - 1].isHighSurrogate())
            continue;
        if (!joins(scalarBefore(text, i), scalarAt(text, i)))
            continue;
        out += QStringView(text).mid(cursor, i - cursor);
        out += u' ';
        cursor = i;
    }
    if (cursor == 0)
        return text;
    out += QStringView(text).mid(cursor);
    return out;
}

// (?<=\p{Han})[ \t]+(?=\p{Han})
QString withoutSpaceBetweenHan(const QString& text)
{
    return withoutSpaceRuns(
        text, [](char32_t before, char32_t after) {
            return Ideographs::isHanScript(before) && Ideographs::isHanScript(after);
        });
}

// (?<=[，。！？、；：])[ \t]+(?=[\p{Han}\p{L}\p{N}])
QString withoutSpaceAfterCJKPunctuation(const QString& text)
{
    return withoutSpaceRuns(text, [](char32_t before, char32_t after) {
        return QStringView(u"，。！？、；：").contains(QChar(static_cast<char16_t>(before))) && before < 0x10000
            && after != 0 && (Ideographs::isHanScript(after) || QChar::isLetter(after) || QChar::isNumber(after));
    });
}

// (?<=\p{Han})(?=[A-Za-z0-9]) and (?<=[A-Za-z0-9%])(?=\p{Han})
QString spacedBetweenHanAndLatin(const QString& text)
{
    const QString first = spacedBetween(
        text, [](char32_t before, char32_t after) {
            return isAsciiLetterOrDigit(after) && Ideographs::isHanScript(before);
        });
    return spacedBetween(first, [](char32_t before, char32_t after) {
        return (isAsciiLetterOrDigit(before) || before == u'%') && Ideographs::isHanScript(after);
    });
}

QString normalizeUnprotected(const QString& input, bool cjkSpacing, bool literal)
{
    const Rules& r = rules();
    QString text = DictationPunctuation::normalizeChinese(input);
    text.replace(u"\r\n"_s, u"\n"_s);
    const bool cjk = hasCJK(text);
    if (cjk) {
        text = withoutSpaceBetweenHan(text);
        text = replacedAt(r.spaceBeforeCJKPunct, text, spaceBefore(text, u"，。！？、；：）」』”"), u"$1");
        text = replacedFrom(r.spaceAfterCJKOpen, text, u"（「『“", u"$1");
        text = withoutSpaceAfterCJKPunctuation(text);
    }
    if (LocalCleanup::looksFrench(text)) {
        text = replacedAt(r.spaceBeforeFrenchHighPunct, text, spaceBefore(text, u"!?;:"), u" $1");
        text = replacedAt(literal ? r.spaceBeforeCommaKeepingDot : r.spaceBeforeCommaOrPeriod, text,
                          spaceBefore(text, u",."), u"$1");
    } else {
        text = replacedAt(literal ? r.spaceBeforeLatinPunctKeepingDot : r.spaceBeforeLatinPunct, text,
                          spaceBefore(text, u",.!?;:"), u"$1");
    }
    if (cjkSpacing && cjk) {
        text = spacedBetweenHanAndLatin(text);
    }
    text = replacedAt(r.multiSpace, text, doubleSpaces(text), u" ");
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        line = trimmedLine(line);
    return lines.join(u'\n').trimmed();
}

QString lightUnprotected(const QString& input, bool cjkSpacing, bool capitalize, bool literal, bool polish)
{
    const Rules& r = rules();
    QString text = polish ? MeaningGuard::resolveValueCorrections(input) : input;
    text = withoutFillerSounds(r.englishFillers, text);
    // Each phrase rule needs its phrase; a text without it skips the scan.
    if (text.contains(u"you know", Qt::CaseInsensitive))
        text = replacedAt(r.englishPhrases, text, CandidateMatches::wordStartsOf(text, {u"you"}), {});
    if (text.contains(u"i mean", Qt::CaseInsensitive))
        text = r.openingIMean.replace(text, group1);
    const bool cjk = hasCJK(text);
    if (cjk) {
        text = replacedFrom(r.cjkFillers, text, u"嗯呃额", {});
        // Each leading rule needs one of its words.
        if (text.contains(u"那个") || text.contains(u"这个"))
            text = replacedAt(r.cjkLeadingFillers, text, CandidateMatches::afterMarks(text, cjkClauseMarks), {});
        if (text.contains(u"就是") || text.contains(u"然后"))
            text = replacedAt(r.cjkLeadingConnectors, text, CandidateMatches::afterMarks(text, cjkClauseMarks), {});
    }
    text = collapsingRepeats(r.repeatedWord, text, RuleCandidates::wordRepeatReach);
    text = collapsingRepeats(r.repeatedPhrase, text, RuleCandidates::phraseRepeatReach);
    if (cjk) {
        text = replacedFrom(r.repeatedCJKUnit, text, r.cjkUnitOpenings, u"$1");
        text = replacedFrom(r.repeatedCJKSingle, text, r.cjkSingles, u"$1");
        text = replacedAt(r.repeatedCJKAfterPause, text, hanBeforePause(text), u"$1");
    }
    if (polish)
        text = r.leadingSo.replace(text, group1);
    // Removing fillers can join the pieces of a spoken address.
    text = DictationPunctuation::formatSpokenAddresses(text);
    text = DictationPunctuation::preservingLiterals(
        text, [&](const QString& t) { return normalizeUnprotected(t, cjkSpacing, literal); });
    if (capitalize)
        text = LocalCleanup::capitalizeSentenceStarts(text);
    return text;
}

QString cleaned(const QString& input, bool cjkSpacing, bool capitalize, bool literal,
                const LocalCleanup::Languages& languages, bool polish)
{
    const bool removal = CleanupLanguagePolicy::permitsWordRemoval(input, languages);
    const QString text = DictationPunctuation::formatSpokenAddresses(input);
    if (removal) {
        return DictationPunctuation::preservingLiterals(
            text, [&](const QString& t) { return lightUnprotected(t, cjkSpacing, capitalize, literal, polish); });
    }
    return DictationPunctuation::preservingLiterals(
        text, [&](const QString& t) { return normalizeUnprotected(t, cjkSpacing, literal); });
}

bool hasIdeograph(const QString& text)
{
    return Ideographs::containsIdeographic(text);
}

bool hasCurlyQuote(const QString& text)
{
    for (const QChar c : text) {
        if (c == u'‘' || c == u'’' || c == u'“' || c == u'”')
            return true;
    }
    return false;
}
}

namespace LocalCleanup {

QString light(const QString& text, bool cjkSpacing, bool capitalize, bool literal, const Languages& languages)
{
    return cleaned(text, cjkSpacing, capitalize, literal, languages, false);
}

QString light(const QString& text, bool cjkSpacing, AppCategory category, const Languages& languages)
{
    return cleaned(text, cjkSpacing, AppCategories::capitalizesSentences(category), AppCategories::isLiteral(category),
                   languages, false);
}

QString fullRewriteFallback(const QString& text, bool cjkSpacing, AppCategory category, const Languages& languages)
{
    return cleaned(text, cjkSpacing, AppCategories::capitalizesSentences(category), AppCategories::isLiteral(category),
                   languages, true);
}

QString normalize(const QString& text, bool cjkSpacing, bool literal)
{
    return DictationPunctuation::preservingLiterals(
        DictationPunctuation::formatSpokenAddresses(text),
        [&](const QString& t) { return normalizeUnprotected(t, cjkSpacing, literal); });
}

QString presentation(const QString& text, bool cjkSpacing)
{
    return DictationPunctuation::preservingLiterals(
        DictationPunctuation::formatSpokenAddresses(text),
        [&](const QString& t) { return capitalizeSentenceStarts(normalizeUnprotected(t, cjkSpacing, false)); });
}

QString capitalizeSentenceStarts(const QString& text)
{
    if (text.isEmpty())
        return text;
    const CharacterBoundaries boundaries(text);
    QString out = text;
    bool sentenceStart = true;
    const qsizetype count = boundaries.simple() ? text.size() : static_cast<qsizetype>(boundaries.starts().size()) - 1;
    for (qsizetype k = 0; k < count; ++k) {
        const qsizetype start = boundaries.simple() ? k : boundaries.starts()[static_cast<size_t>(k)];
        const qsizetype length = boundaries.simple() ? 1 : boundaries.starts()[static_cast<size_t>(k) + 1] - start;
        const QChar first = text[start];
        const bool single = length == 1;
        if (sentenceStart && single && first.unicode() < 0x80 && first.isLetter()) {
            out[start] = first.toUpper();
            sentenceStart = false;
            continue;
        }
        if (single && (first == u'.' || first == u'!' || first == u'?' || first == u'\n'))
            sentenceStart = true;
        else if (!(single && (first.isSpace() || first == u'"' || first == u'\'' || first == u'“' || first == u'(')))
            sentenceStart = false;
    }
    return out;
}

QString straightQuotes(const QString& text)
{
    if (!hasCurlyQuote(text))
        return text;
    QString out = text;
    for (QChar& c : out) {
        if (c == u'‘' || c == u'’')
            c = u'\'';
        else if (c == u'“' || c == u'”')
            c = u'"';
    }
    return out;
}

QString finalQuotes(const QString& text, const QString& transcript, AppCategory category)
{
    if (AppCategories::isLiteral(category) || category == AppCategory::aiAssistant)
        return straightQuotes(text);
    if (hasCurlyQuote(transcript) || hasIdeograph(text))
        return text;
    return straightQuotes(text);
}

bool isShort(const QString& text)
{
    qsizetype ideographs = 0;
    for (const uint scalar : text.toUcs4()) {
        if (Ideographs::isIdeographic(scalar))
            ++ideographs;
    }
    qsizetype words = 0;
    bool inWord = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            ++words;
        }
    }
    return ideographs + words <= 3 && CharacterBoundaries(text).characters().size() < 13;
}

bool hasIMeanMarker(const QString& text)
{
    return rules().correctionIMean.contains(text);
}

bool hasAdjacentRepeat(const QString& text)
{
    const QString prose = DictationPunctuation::proseWithoutLiterals(text);
    return rules().anyRepeatedWord.contains(prose) || rules().anyRepeatedCJK.contains(prose);
}

bool looksFrench(const QString& text)
{
    static const QSet<QString> frenchWords{
        u"je"_s,    u"tu"_s,   u"il"_s,   u"nous"_s, u"vous"_s,  u"ils"_s,   u"elle"_s,  u"elles"_s, u"est"_s,
        u"et"_s,    u"le"_s,   u"la"_s,   u"les"_s,  u"des"_s,   u"du"_s,    u"au"_s,    u"aux"_s,   u"une"_s,
        u"pour"_s,  u"avec"_s, u"pas"_s,  u"dans"_s, u"cette"_s, u"mais"_s,  u"sont"_s,  u"merci"_s, u"bonjour"_s,
        u"salut"_s, u"oui"_s,  u"très"_s, u"qui"_s,  u"que"_s,   u"votre"_s, u"notre"_s, u"vos"_s,   u"nos"_s,
        u"ça"_s,    u"à"_s,    u"être"_s, u"peux"_s, u"faut"_s,  u"quand"_s, u"où"_s,    u"sur"_s};
    static const QSet<QString> englishWords{
        u"the"_s,    u"and"_s,    u"is"_s,   u"are"_s, u"to"_s,   u"of"_s,   u"you"_s,  u"it"_s,
        u"that"_s,   u"this"_s,   u"we"_s,   u"i"_s,   u"can"_s,  u"for"_s,  u"with"_s, u"on"_s,
        u"not"_s,    u"be"_s,     u"have"_s, u"do"_s,  u"what"_s, u"my"_s,   u"your"_s, u"will"_s,
        u"should"_s, u"please"_s, u"just"_s, u"so"_s,  u"but"_s,  u"if"_s,   u"in"_s,   u"at"_s,
        u"was"_s,    u"me"_s,     u"a"_s,    u"an"_s,  u"they"_s, u"it's"_s, u"i'm"_s,  u"don't"_s};
    static const QSet<QString> elisions{u"l"_s, u"d"_s, u"j"_s, u"c"_s, u"qu"_s, u"n"_s, u"s"_s, u"m"_s, u"t"_s};
    QString lower = text.toLower();
    lower.replace(u'’', u'\'');
    int french = 0;
    int english = 0;
    // Words are read as slices of the lowered text: [wordStart, at).
    qsizetype wordStart = 0;
    const auto count = [&](qsizetype end) {
        if (end == wordStart)
            return;
        const QString word = lower.mid(wordStart, end - wordStart);
        const qsizetype apostrophe = word.indexOf(u'\'');
        if (frenchWords.contains(word)
            || (apostrophe >= 0 && word.size() >= 3 && elisions.contains(word.left(apostrophe))))
            ++french;
        if (englishWords.contains(word))
            ++english;
    };
    qsizetype at = 0;
    while (at < lower.size()) {
        // An unpaired surrogate reads as U+FFFD, which is no letter.
        char32_t scalar = lower[at].unicode();
        qsizetype width = 1;
        if (lower[at].isHighSurrogate() && at + 1 < lower.size() && lower[at + 1].isLowSurrogate()) {
            scalar = QChar::surrogateToUcs4(lower[at], lower[at + 1]);
            width = 2;
        }
        if (!QChar::isLetter(scalar) && scalar != u'\'') {
            count(at);
            wordStart = at + width;
        }
        at += width;
    }
    count(at);
    return french > english && (english == 0 || french >= 3);
}
}
