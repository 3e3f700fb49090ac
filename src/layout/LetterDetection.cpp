// The two ends of a dictated letter: a greeting with a real addressee, and
// a closing sentence with an optional signer's name.
#include "core/text/Regex.h"
#include "layout/LayoutChars.h"
#include "layout/LayoutIntent.h"

#include <QSet>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace LayoutChars;

namespace {
struct AddressWords {
    QSet<QString> groupWords{u"team"_s,    u"all"_s,      u"everyone"_s, u"everybody"_s, u"there"_s,  u"folks"_s,
                             u"guys"_s,    u"y'all"_s,    u"both"_s,     u"again"_s,     u"gang"_s,   u"crew"_s,
                             u"friends"_s, u"people"_s,   u"you"_s,      u"tous"_s,      u"toutes"_s, u"tout"_s,
                             u"le"_s,      u"monde"_s,    u"la"_s,       u"les"_s,       u"gars"_s,   u"amis"_s,
                             u"amies"_s,   u"l'équipe"_s, u"l'equipe"_s, u"équipe"_s,    u"à"_s,      u"a"_s,
                             u"and"_s,     u"et"_s,       u"&"_s};
    QSet<QString> honorifics{u"madame"_s,    u"monsieur"_s, u"mademoiselle"_s, u"mme"_s,   u"mlle"_s,  u"m."_s,
                             u"mr"_s,        u"mr."_s,      u"mrs"_s,          u"mrs."_s,  u"ms"_s,    u"ms."_s,
                             u"dr"_s,        u"dr."_s,      u"sir"_s,          u"madam"_s, u"ma'am"_s, u"miss"_s,
                             u"docteur"_s,   u"docteure"_s, u"maître"_s,       u"cher"_s,  u"chère"_s, u"chers"_s,
                             u"chères"_s,    u"mon"_s,      u"ma"_s,           u"mes"_s,   u"my"_s,    u"dear"_s,
                             u"professor"_s, u"prof"_s,     u"prof."_s};
    QSet<QString> connectors{u"and"_s, u"et"_s, u"&"_s};
    QSet<QString> possessives{u"my"_s, u"mon"_s, u"ma"_s, u"mes"_s};
    QSet<QString> nouns{u"dear"_s,      u"dears"_s,      u"friend"_s,   u"friends"_s,   u"love"_s,   u"darling"_s,
                        u"colleague"_s, u"colleagues"_s, u"collègue"_s, u"collègues"_s, u"ami"_s,    u"amie"_s,
                        u"amis"_s,      u"amies"_s,      u"amour"_s,    u"chéri"_s,     u"chérie"_s, u"lord"_s,
                        u"lady"_s,      u"boss"_s,       u"man"_s,      u"girl"_s,      u"guy"_s,    u"buddy"_s,
                        u"pal"_s,       u"fellow"_s,     u"fellows"_s};
    QStringList hanTerms = [] {
        QStringList list{u"亲爱的"_s, u"親愛的"_s, u"尊敬的"_s, u"各位"_s, u"大家"_s, u"领导"_s, u"領導"_s, u"同事"_s,
                         u"同仁"_s,   u"老师"_s,   u"老師"_s,   u"同学"_s, u"同學"_s, u"朋友"_s, u"团队"_s, u"團隊"_s,
                         u"全体"_s,   u"全體"_s,   u"伙伴"_s,   u"夥伴"_s, u"先生"_s, u"女士"_s, u"小姐"_s, u"经理"_s,
                         u"經理"_s,   u"老板"_s,   u"老闆"_s,   u"客户"_s, u"客戶"_s, u"家人"_s, u"们"_s,   u"們"_s,
                         u"和"_s,     u"与"_s,     u"與"_s,     u"及"_s,   u"、"_s};
        std::stable_sort(list.begin(), list.end(),
                         [](const QString& a, const QString& b) { return a.size() > b.size(); });
        return list;
    }();
    QString hanNonName = u"了的是吗嗎呢吧啊呀么麼不没沒很太"_s;
    QString hanContinuations = u"像看久几幾多好棒美帅帥厉厲奇坏壞笨傻烦煩吵慢快辛"_s;
    QSet<QString> articles{u"la"_s, u"le"_s, u"les"_s, u"the"_s};
};

const AddressWords& words()
{
    static const AddressWords w;
    return w;
}

const Regex& greetingWord()
{
    static const Regex r(
        uR"((?:(?:hi|hey|hello|dear|good\s+(?:morning|afternoon|evening)|bonjour|salut|coucou)\b(?![\-'’])|你好|您好))"_s,
        Regex::Option::CaseInsensitive);
    return r;
}

const Regex& greetingTail()
{
    static const Regex r(uR"([^.!?。！？,，\n]{0,40}[,，]\s*)"_s, Regex::Option::CaseInsensitive);
    return r;
}

const Regex& greetingAlone()
{
    static const Regex r(uR"([^.!?。！？,，\n]{0,40}[!！]?\s*$)"_s, Regex::Option::CaseInsensitive);
    return r;
}

QString trimmedOf(const QString& text, QStringView extra)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    const auto trims = [&](QChar c) { return c.isSpace() || extra.contains(c); };
    while (b < e && trims(text.at(b)))
        ++b;
    while (e > b && trims(text.at(e - 1)))
        --e;
    return text.mid(b, e - b);
}

bool allLettersHyphensApostrophes(const QString& word, bool allowDot)
{
    for (qsizetype i = 0; i < word.size();) {
        const char32_t c = codePointAt(word, i);
        if (!(isLetter(c) || c == u'-' || c == u'\'' || (allowDot && c == u'.')))
            return false;
        i += codePointLength(c);
    }
    return true;
}

bool allIdeographic(const QString& word)
{
    for (qsizetype i = 0; i < word.size();) {
        const char32_t c = codePointAt(word, i);
        if (!isIdeographic(c))
            return false;
        i += codePointLength(c);
    }
    return true;
}

bool acceptsHanWord(const QString& word)
{
    const AddressWords& w = words();
    if (!allIdeographic(word))
        return false;
    QStringView rest(word);
    for (bool cut = true; cut && !rest.isEmpty();) {
        cut = false;
        for (const QString& term : w.hanTerms) {
            if (rest.startsWith(term)) {
                rest = rest.mid(term.size());
                cut = true;
                break;
            }
        }
    }
    if (rest.isEmpty())
        return true;
    if (rest.toUcs4().size() > 4)
        return false;
    if (w.hanContinuations.contains(word.at(0)))
        return false;
    for (const QChar c : rest) {
        if (w.hanNonName.contains(c))
            return false;
    }
    return true;
}
}

namespace LayoutIntent {

const Regex& closingSentence()
{
    static const Regex r(
        uR"(^((?i:thanks|thank\s+you|best\s+regards|best|regards|cheers|sincerely|talk\s+soon|merci|bien\s+[àa]\s+vous|cordialement|[àa]\s+bient[ôo]t)|谢谢|謝謝)(\s*[,!，！]?)\s*(\p{Lu}[\p{L}'’-]*(?:\s+\p{Lu}[\p{L}'’-]*){0,2})?\s*([.!。！]?)\s*$)"_s);
    return r;
}

bool isClosingSentence(const QString& sentence)
{
    return closingSentence().contains(sentence);
}

bool isAddress(const QString& addressee)
{
    const AddressWords& w = words();
    QString text = addressee;
    text.replace(u'’', u'\'');
    QStringList list;
    for (const QString& piece : text.split(u' ', Qt::SkipEmptyParts))
        list << piece.split(u'\t', Qt::SkipEmptyParts);
    if (list.isEmpty())
        return true;
    for (const QString& word : list) {
        const QString l = word.toLower();
        if (l == u"world"_s || word.startsWith(u"世界"_s))
            return false;
    }
    bool afterPossessive = false;
    bool afterHonorific = false;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString& word = list[i];
        const QString l = word.toLower();
        const bool last = i + 1 == list.size();
        const bool possessiveBefore = std::exchange(afterPossessive, false);
        const bool honorificBefore = std::exchange(afterHonorific, false);
        const char32_t first = codePointAt(word, 0);
        if (possessiveBefore) {
            if (!(w.honorifics.contains(l) || w.groupWords.contains(l) || w.nouns.contains(l) || isUpperCase(first)))
                return false;
            afterHonorific = w.honorifics.contains(l);
            continue;
        }
        if (honorificBefore && w.articles.contains(l) && !last) {
            afterHonorific = true;
            continue;
        }
        if (honorificBefore && allLettersHyphensApostrophes(word, false))
            continue;
        if (w.connectors.contains(l)) {
            if (i == 0 || last)
                return false;
            continue;
        }
        if (w.possessives.contains(l)) {
            if (last)
                return false;
            afterPossessive = true;
            continue;
        }
        if (w.honorifics.contains(l)) {
            afterHonorific = !last;
            continue;
        }
        if (w.groupWords.contains(l))
            continue;
        if (word.startsWith(u'@') && word.size() >= 2)
            continue;
        if (!containsIdeographic(word)) {
            if (!isUpperCase(first) || word == u"I"_s || word.startsWith(u"I'"_s)
                || !allLettersHyphensApostrophes(word, true))
                return false;
            continue;
        }
        if (!acceptsHanWord(word))
            return false;
    }
    return true;
}

std::optional<qsizetype> greetingLength(const QString& sentence)
{
    const auto word = greetingWord().matchAt(sentence, 0);
    if (!word)
        return std::nullopt;
    const qsizetype g = word->range.end();
    if (const auto tail = greetingTail().matchAt(sentence, g)) {
        if (isAddress(trimmedOf(tail->captured(sentence), u",，")))
            return tail->range.end();
        return std::nullopt;
    }
    if (greetingAlone().matchAt(sentence, g)) {
        if (isAddress(trimmedOf(sentence.mid(g), u"!！")))
            return sentence.size();
    }
    return std::nullopt;
}
}
