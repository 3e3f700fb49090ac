// Report and status sentence forms: whether a sentence reports completed
// work, and whether its subjects are framed to announce items.
#include "layout/SentenceForms.h"

#include "layout/LayoutChars.h"
#include "layout/LayoutIntent.h"
#include "layout/LayoutWords.h"

#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace LayoutWords;

namespace {
const Regex& chineseReportForm()
{
    static const Regex r(
        uR"((?>已经|已經|终于|終於|刚刚|剛剛|刚才|剛才|(?<!而)已|刚(?!好)|剛(?!好))(?![还還也都]?(?:有|要|需要|想)))"_s,
        Regex::Option::CaseInsensitive);
    return r;
}

const Regex& chineseCompletionVerb()
{
    static const Regex r(
        uR"(^(?:我们|我們|咱们|咱們|我)(?:都|也|又|成功|顺利|順利)?(?:完成|修好|做完|搞定|解决|解決|处理完|處理完))"_s,
        Regex::Option::CaseInsensitive);
    return r;
}

const Regex& chineseCompletedResult()
{
    static const Regex r(
        uR"((?:完成|修好|做完|搞定|解决|解決|处理完|處理完|弄完|改完|写完|寫完|做好|弄好|改好|写好|寫好|办完|辦完|办好|辦好)了)"_s,
        Regex::Option::CaseInsensitive);
    return r;
}

const Regex& chineseHaveWithoutCount()
{
    static const Regex r(uR"(^(?:我们|我們|我)?有(?![两兩二三四五六七八九十0-9几幾一些]))"_s,
                         Regex::Option::CaseInsensitive);
    return r;
}

bool isOneOf(const QString& w, std::initializer_list<const char16_t*> list)
{
    for (const char16_t* s : list) {
        if (w == QStringView(s))
            return true;
    }
    return false;
}

bool isModalOpener(const QString& w)
{
    return isOneOf(w, {u"can", u"could", u"would", u"will"});
}

bool endsWithAny(const QString& w, std::initializer_list<const char16_t*> list)
{
    for (const char16_t* s : list) {
        if (w.endsWith(QStringView(s)))
            return true;
    }
    return false;
}

bool anyIn(const QStringList& t, qsizetype from, qsizetype to, const QSet<QString>& set)
{
    for (qsizetype i = std::max<qsizetype>(from, 0); i <= to && i < t.size(); ++i) {
        if (set.contains(t.at(i)))
            return true;
    }
    return false;
}

bool isClosingPunctuation(QChar c)
{
    return c == u'.' || c == u'!' || c == u'?' || c == u'。' || c == u'！' || c == u'？' || c == u'…';
}

// Where the noun phrase that ends just before p starts; absent when it
// reaches the start of the sentence (the form is then a report).
std::optional<qsizetype> phraseStart(const QStringList& t, qsizetype p, const QSet<QString>& leads)
{
    const auto determinerLike
        = [&](qsizetype i) { return LayoutIntent::isNumberWord(t.at(i)) || leads.contains(t.at(i)); };
    const qsizetype k = p - 1;
    qsizetype s = 0;
    if (p < 3) {
        if (p != 2)
            return std::nullopt;
        s = 1;
    } else {
        s = determinerLike(p - 3) && !determinerLike(p - 2) ? p - 2 : k;
    }
    if (!determinerLike(s - 1))
        return s;
    if (s == 1)
        return std::nullopt;
    qsizetype cur = s - 1;
    for (;;) {
        const qsizetype j = cur - 1;
        if (!determinerLike(j))
            return cur;
        if (cur < 2)
            return std::nullopt;
        if (cur > p - 4) {
            cur = j;
            continue;
        }
        return j;
    }
}

bool isPastLike(const QString& w)
{
    return reportPastForms().contains(w) || englishParticiples().contains(w) || irregularPast().contains(w)
        || (w.size() >= 4 && w.endsWith(u"ed") && !notPast().contains(w));
}

// The English pass of `hasReportForm`.
bool englishReport(const QStringList& t)
{
    const qsizetype n = t.size();
    for (qsizetype p = 0; p < n; ++p) {
        const QString& w = t.at(p);
        if (ambiguousPast().contains(w) || !isPastLike(w))
            continue;
        if (p > 0 && LayoutIntent::isNumberWord(t.at(p - 1)))
            continue;
        if ((w == u"wanted" || w == u"needed") && p + 1 < n && t.at(p + 1) == u"to")
            continue;
        if (p == 0 || !inventoryNouns().contains(t.at(p - 1)))
            return true;
        const bool request
            = anyIn(t, 0, p - 1, requestWords()) || (n >= 2 && isModalOpener(t.at(0)) && t.at(1) == u"you");
        if (!request)
            return true;
        const auto start = phraseStart(t, p, phraseLeads());
        if (!start)
            return true;
        const QString& v = t.at(*start - 1);
        if (resultRequestVerbs().contains(v))
            continue;
        if (v != u"get" && v != u"have")
            return true;
        if (*start == 1)
            return true;
        const QString& b = t.at(*start - 2);
        if (b == u"please")
            continue;
        if (b == u"you" && *start == 3 && isModalOpener(t.at(0)) && t.at(1) == u"you")
            continue;
        if (b != u"to")
            return true;
        if (anyIn(t, 0, *start - 3, requestWords()))
            continue;
        return true;
    }
    return false;
}

// The French pass of `hasReportForm`.
bool frenchReport(const QStringList& t)
{
    for (qsizetype e = 1; e < t.size(); ++e) {
        if (!frenchInventoryNouns().contains(t.at(e - 1))
            || !(LayoutIntent::isFrenchParticipleForm(t.at(e)) || frenchResultParticiples().contains(t.at(e))))
            continue;
        const auto start = phraseStart(t, e, frenchPhraseLeads());
        if (!start)
            return true;
        const QString& v = t.at(*start - 1);
        if (v == u"de" || v == u"d'") {
            if (*start == 1 || t.at(*start - 2) != u"besoin")
                return true;
            continue;
        }
        if (frenchResultRequestVerbs().contains(v))
            continue;
        if (v == u"avoir" || v == u"obtenir") {
            if (*start == 1)
                return true;
            const QString& b = t.at(*start - 2);
            if (frenchResultRequestVerbs().contains(b)
                || isOneOf(b, {u"peux-tu", u"pouvez-vous", u"pourrais-tu", u"pourriez-vous"}))
                continue;
            return true;
        }
        return true;
    }
    return false;
}

bool englishAdverb(const QString& w, bool english)
{
    if (haveAdverbs().contains(w) || reportAdverbs().contains(w))
        return true;
    return english ? (w.size() >= 4 && w.endsWith(u"ly")) : (w.size() >= 6 && w.endsWith(u"ment"));
}
}

namespace LayoutIntent {
Words::Words(const QString& preparedText)
    : text(preparedText)
    , ranges(wordRanges(preparedText))
{
    words.reserve(ranges.size());
    for (const auto& r : ranges)
        words << text.mid(r.start, r.length);
}

QStringList narrativeTokens(const QString& preparedText)
{
    static const QSet<QString> elisionHeads{u"j"_s, u"l"_s, u"c"_s, u"d"_s, u"n"_s, u"s"_s, u"m"_s, u"t"_s, u"qu"_s};
    static const QSet<QString> contractionTails{u"ve"_s, u"d"_s, u"s"_s, u"re"_s, u"ll"_s, u"m"_s};
    QStringList out;
    for (const QString& w : wordList(preparedText)) {
        const qsizetype apostrophe = w.indexOf(u'\'');
        if (apostrophe < 0) {
            out << w;
            continue;
        }
        const QString head = w.left(apostrophe);
        const QString tail = w.mid(apostrophe + 1);
        if (elisionHeads.contains(head)) {
            out << head + u'\'' << tail;
        } else if (contractionTails.contains(tail)) {
            out << head << u'\'' + tail;
        } else {
            out << w;
        }
    }
    return out;
}

QStringList casedWords(const QString& sentence)
{
    return wordList(casedForm(sentence));
}

bool isNumberWord(const QString& word)
{
    return numberValue(word).has_value();
}

bool isAllDigits(const QString& word)
{
    if (word.isEmpty())
        return false;
    for (const QChar c : word) {
        if (!c.isNumber())
            return false;
    }
    return true;
}

bool startsUpperCase(const QString& word)
{
    return !word.isEmpty() && LayoutChars::isUpperCase(LayoutChars::codePointAt(word, 0))
        && LayoutChars::isLetter(LayoutChars::codePointAt(word, 0));
}

bool isEnglishPast(const QString& word)
{
    return irregularPast().contains(word) || (word.size() >= 4 && word.endsWith(u"ed") && !notPast().contains(word));
}

bool isEnglishReportForm(const QString& word)
{
    if (ambiguousPast().contains(word))
        return false;
    return reportPastForms().contains(word) || englishParticiples().contains(word) || isEnglishPast(word);
}

bool isFrenchParticipleForm(const QString& word)
{
    return (word.size() >= 3 && endsWithAny(word, {u"é", u"ée", u"és", u"ées"})) || frenchParticiples().contains(word)
        || isOneOf(word, {u"pu", u"dû", u"su", u"voulu", u"été"});
}

bool isSeparated(qsizetype i, const Words& words)
{
    const qsizetype end = words.ranges.at(i).end();
    if (end >= words.text.size())
        return false;
    const QChar c = words.text.at(end);
    return c == u',' || c == u';' || c == u':';
}

bool particleEnds(qsizetype i, const Words& words)
{
    if (isSeparated(i, words))
        return true;
    const qsizetype end = words.ranges.at(i).end();
    if (end < words.text.size() && isClosingPunctuation(words.text.at(end)))
        return true;
    if (i + 1 >= words.size())
        return true;
    const QString& n = words.at(i + 1);
    return reportTails().contains(n) || (n.size() >= 4 && n.endsWith(u"ly")) || objectStarters().contains(n)
        || isAllDigits(n);
}

bool pastFormEnds(qsizetype i, const Words& words)
{
    if (isSeparated(i, words) || i + 1 >= words.size())
        return true;
    const QString& n = words.at(i + 1);
    return reportTails().contains(n) || (n.size() >= 4 && n.endsWith(u"ly")) || objectStarters().contains(n)
        || isAllDigits(n) || (reportParticles().contains(n) && particleEnds(i + 1, words))
        || (n.size() >= 5 && n.endsWith(u"ing"));
}

qsizetype pastAdverbs(const QStringList& tokens, qsizetype from, bool english)
{
    const qsizetype last = tokens.size() - 1;
    if (from >= last)
        return from;
    qsizetype i = from;
    for (;;) {
        if (englishAdverb(tokens.at(i), english)) {
            ++i;
            if (i >= last)
                return i;
            continue;
        }
        if (i > from && isOneOf(tokens.at(i), {u"and", u"or", u"et", u"ou"}) && i + 1 < last
            && englishAdverb(tokens.at(i + 1), english)) {
            ++i;
            continue;
        }
        return i;
    }
}

bool haveObject(const QStringList& tokens, qsizetype at, bool english)
{
    const auto positive = [english](const QString& w) {
        if (isNumberWord(w))
            return true;
        return english ? (haveObjects().contains(w) || inventoryNouns().contains(w)) : frenchHaveObjects().contains(w);
    };
    if (at >= tokens.size())
        return false;
    const QString& w = tokens.at(at);
    if (positive(w))
        return true;
    if (english) {
        if (isEnglishReportForm(w) || englishParticiples().contains(w))
            return false;
    } else {
        if (w == u"beaucoup")
            return at + 1 < tokens.size() && (tokens.at(at + 1) == u"de" || tokens.at(at + 1) == u"d'");
        if (isFrenchParticipleForm(w))
            return false;
    }
    if (at + 1 >= tokens.size())
        return false;
    return positive(tokens.at(at + 1));
}

const Regex& chineseCompletedReport()
{
    static const Regex r(
        uR"(^(?:我们|我們|咱们|咱們|我)?(?>已经|已經|刚刚|剛剛|刚才|剛才|已|刚(?!好)|剛(?!好))(?![还還也都]?(?:有|要|需要|想)))"_s,
        Regex::Option::CaseInsensitive);
    return r;
}

bool opensCompletedHaveReport(const QString& sentence)
{
    const QStringList t = narrativeTokens(classified(sentence));
    if (t.size() < 3)
        return false;
    const QString& a = t.at(0);
    const QString& b = t.at(1);
    bool english = false;
    qsizetype start = 2;
    if ((a == u"i" || a == u"we") && isOneOf(b, {u"have", u"'ve", u"haven't"})) {
        english = true;
    } else if ((a == u"j'" && b == u"ai") || (a == u"on" && b == u"a") || (a == u"nous" && b == u"avons")) {
        english = false;
    } else if (isOneOf(a, {u"je", u"on", u"nous"}) && b == u"n'") {
        if (t.size() < 4 || !isOneOf(t.at(2), {u"ai", u"a", u"avons"}))
            return false;
        start = 3;
    } else {
        return false;
    }
    const QString& m = t.at(pastAdverbs(t, start, english));
    if (english) {
        if (m == u"got")
            return false;
        return isEnglishPast(m) || englishParticiples().contains(m);
    }
    return (m.size() >= 3 && endsWithAny(m, {u"é", u"ée", u"és", u"ées"})) || frenchParticiples().contains(m);
}

bool opensAdverbedPastReport(const QString& sentence)
{
    const QStringList t = narrativeTokens(classified(sentence));
    if (t.size() <= 2 || (t.at(0) != u"i" && t.at(0) != u"we"))
        return false;
    const qsizetype l = pastAdverbs(t, 1, true);
    return l > 1 && isEnglishPast(t.at(l));
}

bool opensCompletedReport(const QString& sentence)
{
    return opensCompletedHaveReport(sentence) || opensAdverbedPastReport(sentence)
        || chineseCompletedReport().contains(classified(sentence));
}

bool hasReportForm(const QString& sentence)
{
    const QString c = classified(sentence);
    if (chineseReportForm().contains(c) || chineseCompletionVerb().contains(c) || chineseCompletedResult().contains(c))
        return true;
    const QStringList t = narrativeTokens(c);
    if (t.isEmpty())
        return false;
    return englishReport(t) || frenchReport(t);
}

bool subjectFramesSupported(const QString& sentence)
{
    const QString c = classified(sentence);
    if (chineseHaveWithoutCount().contains(c))
        return false;
    const QStringList t = narrativeTokens(c);
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QString& w = t.at(i);
        if (clauseSubjects().contains(w)) {
            if (i > 0 && questionOpeners().contains(t.at(i - 1)))
                continue;
            qsizetype j = i + 1;
            if (j >= n)
                return false;
            if (frameAdverbs().contains(t.at(j))) {
                j = i + 2;
                if (j >= n)
                    return false;
                if (frameAdverbs().contains(t.at(j))) {
                    j = i + 3;
                    if (j >= n)
                        return false;
                }
            }
            const QString& f = t.at(j);
            const QString next = j + 1 < n ? t.at(j + 1) : QString();
            if (frameVerbs().contains(f))
                continue;
            if (f == u"wanted" || f == u"needed") {
                if (next == u"to")
                    continue;
                return false;
            }
            if (isOneOf(f, {u"'m", u"'re", u"am", u"are"})) {
                if (progressiveFrames().contains(next))
                    continue;
                return false;
            }
            if (isOneOf(f, {u"got", u"have", u"'ve", u"has"})) {
                const qsizetype u = next == u"got" ? j + 2 : j + 1;
                if (haveObject(t, u, true))
                    continue;
                return false;
            }
            return false;
        }
        const bool frenchSubject = isOneOf(w, {u"j'", u"je", u"nous"})
            || (w == u"on" && i == 0 && i + 1 < n && (t.at(i + 1) == u"a" || t.at(i + 1) == u"n'"));
        if (!frenchSubject)
            continue;
        if (i + 1 >= n)
            return false;
        if (frenchFrameVerbs().contains(t.at(i + 1)))
            continue;
        if (!isOneOf(t.at(i + 1), {u"ai", u"avons", u"a"}))
            return false;
        if (!haveObject(t, i + 2, false))
            return false;
    }
    return true;
}

bool opensWithNamedSubject(const QString& sentence)
{
    const Words w(classified(sentence));
    if (w.size() < 2)
        return false;
    const QStringList cased = casedWords(sentence);
    if (cased.size() == w.size() && startsUpperCase(cased.at(1)))
        return true;
    qsizetype g = 1;
    if (w.size() > 2) {
        while (g < w.size() - 1 && statusAdverbs().contains(w.at(g)))
            ++g;
    }
    const QString& v = w.at(g);
    if (isEnglishReportForm(v) || simplePastOnly().contains(v) || subjectFollowers().contains(v)
        || contractedNegatives().contains(v))
        return true;
    if (v.endsWith(u"es") && englishVerbs().contains(v.chopped(2)))
        return true;
    if (v.endsWith(u"s") && englishVerbs().contains(v.chopped(1)))
        return true;
    if (v.size() < 3 || !v.endsWith(u"s") || v.endsWith(u"ss"))
        return false;
    return !objectStarters().contains(v);
}
}
