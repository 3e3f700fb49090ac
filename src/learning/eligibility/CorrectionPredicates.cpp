// What a correction touches besides a term: numbers, dates, negations,
// literals, scripts, translations; and the shape of a word.
#include "learning/eligibility/CharacterClasses.h"
#include "learning/eligibility/CorrectionCommonWords.h"
#include "learning/eligibility/CorrectionEligibility.h"
#include "learning/eligibility/CorrectionShared.h"

#include "core/text/Regex.h"
#include "textrules/DictationPunctuation.h"

using namespace Qt::StringLiterals;
using namespace CharacterClasses;
using CorrectionShared::wordSet;

namespace CorrectionEligibility {

namespace {

const QSet<QString>& spelledNumbers()
{
    static const QSet<QString> words = wordSet(
        u"zero one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen "
        "seventeen eighteen nineteen twenty thirty forty fifty sixty seventy eighty ninety hundred thousand million "
        "billion dozen first second third fourth fifth half zéro un une deux trois quatre cinq sept huit neuf dix "
        "onze douze treize quatorze quinze seize vingt trente quarante cinquante soixante cent mille premier "
        "première deuxième troisième"_s);
    return words;
}

const QSet<QString>& dateWords()
{
    static const QSet<QString> words = wordSet(
        u"monday tuesday wednesday thursday friday saturday sunday mon tue tues wed thu thur thurs fri sat sun "
        "january february march april may june july august september october november december jan feb mar apr "
        "jun jul aug sep sept oct nov dec lundi mardi mercredi jeudi vendredi samedi dimanche lun mer jeu ven sam "
        "dim janvier février mars avril mai juin juillet août septembre octobre novembre décembre janv févr fév "
        "avr juil déc"_s);
    return words;
}

const QStringList& chineseDates()
{
    static const QStringList dates = [] {
        QStringList list;
        for (const QString& prefix : {u"周"_s, u"星期"_s, u"週"_s}) {
            for (const QString& day : {u"一"_s, u"二"_s, u"三"_s, u"四"_s, u"五"_s, u"六"_s, u"日"_s, u"天"_s})
                list.append(prefix + day);
        }
        for (const QString& month : {u"一"_s, u"二"_s, u"三"_s, u"四"_s, u"五"_s, u"六"_s, u"七"_s, u"八"_s, u"九"_s,
                                     u"十"_s, u"十一"_s, u"十二"_s})
            list.append(month + u"月"_s);
        return list;
    }();
    return dates;
}

const QSet<QString>& negationWords()
{
    static const QSet<QString> words
        = wordSet(u"not no never none nobody nothing nowhere neither nor cannot without ne pas jamais rien aucun "
                  "aucune personne non nicht kein keine nunca nada 不 没 沒 别 別 未 无 無 非"_s);
    return words;
}

// The fixed beginnings of well-known credential formats (case-sensitive).
const QStringList& secretPrefixes()
{
    static const QStringList prefixes{u"sk-"_s,  u"sk_live_"_s, u"sk_test_"_s,    u"pk_live_"_s, u"rk_live_"_s,
                                      u"ghp_"_s, u"gho_"_s,     u"github_pat_"_s, u"glpat-"_s,   u"xoxb-"_s,
                                      u"AKIA"_s, u"ASIA"_s,     u"AIza"_s,        u"eyJ"_s,      u"-----BEGIN"_s};
    return prefixes;
}

struct Classes {
    bool letter = false;
    bool number = false;
    bool upper = false;
    bool lower = false;
};

Classes classesOf(const QStringList& chars)
{
    Classes c;
    for (const QString& ch : chars) {
        c.letter = c.letter || isLetter(ch);
        c.number = c.number || isNumber(ch);
        c.upper = c.upper || isUppercase(ch);
        c.lower = c.lower || isLowercase(ch);
    }
    return c;
}

QStringList lowerTokens(const QString& text)
{
    QStringList result;
    for (const QString& token : tokens(text))
        result.append(token.toLower());
    return result;
}

}

bool isLiteral(const QString& text)
{
    if (text.contains(u'@') || text.contains(u"://"_s) || text.toLower().contains(u"www."_s))
        return true;
    if (!DictationPunctuation::literalRanges(text).empty())
        return true;
    for (const QString& word : whiteSpaceWords(text)) {
        for (const QString& prefix : secretPrefixes()) {
            if (word.startsWith(prefix))
                return true;
        }
        const QStringList chars = characters(word);
        const Classes c = classesOf(chars);
        if (chars.size() >= 20 && c.letter && c.number)
            return true;
        if (chars.size() >= 8 && c.upper && c.lower && c.number)
            return true;
    }
    static const Regex longMixedRun(u"[A-Za-z0-9_-]{16,}"_s);
    for (const Regex::Match& match : longMixedRun.allMatches(text)) {
        bool upper = false, lower = false, digit = false, joiner = false;
        for (qsizetype i = match.range.start; i < match.range.end(); ++i) {
            const char16_t u = text[i].unicode();
            upper = upper || (u >= u'A' && u <= u'Z');
            lower = lower || (u >= u'a' && u <= u'z');
            digit = digit || (u >= u'0' && u <= u'9');
            joiner = joiner || u == u'_' || u == u'-';
        }
        if (int(upper) + int(lower) + int(digit) + int(joiner) >= 2)
            return true;
    }
    return false;
}

QStringList digitRuns(const QString& text)
{
    QStringList runs;
    QString current;
    for (const QString& c : characters(text)) {
        if (isNumber(c)) {
            current += c;
        } else if (!current.isEmpty()) {
            runs.append(std::exchange(current, QString()));
        }
    }
    if (!current.isEmpty())
        runs.append(current);
    return runs;
}

bool changesNumbers(const QString& a, const QString& b)
{
    if (digitRuns(a) != digitRuns(b))
        return true;
    auto spelled = [](const QString& text) {
        QStringList found;
        for (const QString& token : lowerTokens(text)) {
            if (spelledNumbers().contains(token))
                found.append(token);
        }
        found.sort();
        return found;
    };
    if (spelled(a) != spelled(b))
        return true;
    static const Regex romanNumeral(u"^[IVXLCDM]{1,6}$"_s);
    for (const QString& text : {a, b}) {
        for (const QString& token : tokens(text)) {
            if (romanNumeral.matches(token))
                return a.toLower() != b.toLower();
        }
    }
    return false;
}

bool mentionsDate(const QString& text)
{
    for (const QString& token : lowerTokens(text)) {
        if (dateWords().contains(token))
            return true;
    }
    for (const QString& date : chineseDates()) {
        if (text.contains(date))
            return true;
    }
    return false;
}

bool chineseDateOverlaps(const QString& text, int start, int length)
{
    static const std::vector<QStringList> dates = [] {
        std::vector<QStringList> split;
        for (const QString& date : chineseDates())
            split.push_back(characters(date));
        return split;
    }();
    // Every date holds one of these; most texts hold none.
    if (!text.contains(u"周"_s) && !text.contains(u"星"_s) && !text.contains(u"週"_s) && !text.contains(u"月"_s))
        return false;
    const int len = std::max(length, 1);
    const QStringList chars = characters(text);
    for (const QStringList& date : dates) {
        for (qsizetype i = 0; i + date.size() <= chars.size(); ++i) {
            if (!std::equal(date.begin(), date.end(), chars.begin() + i))
                continue;
            if (i < start + len && i + date.size() > start)
                return true;
        }
    }
    return false;
}

QStringList negations(const QString& text)
{
    QStringList found;
    for (const QString& token : tokens(text)) {
        const QString form = commonForm(token);
        if (negationWords().contains(form) || form.endsWith(u"n't"_s) || form.startsWith(u"n'"_s))
            found.append(form);
    }
    found.sort();
    return found;
}

Script script(const QString& text)
{
    for (char32_t v : text.toUcs4()) {
        if (!scalarIsLetter(v))
            continue;
        if ((v >= 0x41 && v <= 0x24F) || (v >= 0x1E00 && v <= 0x1EFF))
            return Script::latin;
        if (v >= 0x370 && v <= 0x3FF)
            return Script::greek;
        if (v >= 0x400 && v <= 0x4FF)
            return Script::cyrillic;
        if (v >= 0x590 && v <= 0x5FF)
            return Script::hebrew;
        if (v >= 0x600 && v <= 0x6FF)
            return Script::arabic;
        return isCJK(QString::fromUcs4(&v, 1)) ? Script::cjk : Script::other;
    }
    return Script::none;
}

bool isTranslationPair(const QString& a, const QString& b)
{
    const QString la = a.toLower();
    const QString lb = b.toLower();
    if (la == lb || folded(la) == folded(lb))
        return false;
    if (tokens(la).size() != 1 || tokens(lb).size() != 1)
        return false;
    const auto& english = CorrectionCommonWords::english();
    const auto& french = CorrectionCommonWords::french();
    if (french.contains(la) && english.contains(lb))
        return true;
    return english.contains(la) && french.contains(lb) && !english.contains(lb);
}

bool hasInternalCapital(const QString& text)
{
    for (const QString& token : tokens(text)) {
        bool first = true;
        for (const QString& c : characters(token)) {
            if (!isLetter(c))
                continue;
            if (!first && isUppercase(c))
                return true;
            first = false;
        }
    }
    return false;
}

bool isCamelCase(const QString& text)
{
    return hasInternalCapital(text) && classesOf(characters(text)).lower;
}

bool mixesLettersAndDigits(const QString& text)
{
    const Classes c = classesOf(characters(text));
    return c.letter && c.number;
}

bool isAcronym(const QString& text)
{
    int letters = 0;
    for (const QString& c : characters(text)) {
        if (!isLetter(c))
            continue;
        if (!isUppercase(c))
            return false;
        ++letters;
    }
    return letters > 1;
}

bool looksLikeClassicTerm(const QString& text)
{
    const QStringList chars = characters(text);
    const auto firstLetter = std::find_if(chars.begin(), chars.end(), [](const QString& c) { return isLetter(c); });
    if (firstLetter == chars.end())
        return false;
    return isUppercase(*firstLetter) || hasInternalCapital(text) || isAcronym(text) || mixesLettersAndDigits(text);
}

bool isCommonWord(const QString& word)
{
    const QString form = commonForm(word);
    return CorrectionCommonWords::english().contains(form) || CorrectionCommonWords::french().contains(form);
}

}
