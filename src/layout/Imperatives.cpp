// Instructions and requests: the sentence tests behind task runs and the
// request items of a spoken list, in English, French and Chinese.
#include "layout/LayoutChars.h"
#include "layout/LayoutIntent.h"
#include "layout/LayoutWords.h"
#include "layout/SentenceForms.h"

using namespace Qt::Literals::StringLiterals;
using namespace LayoutWords;

namespace {
const Regex& englishModalRequest()
{
    static const Regex r(
        uR"(^(?:(?:i\s+think|maybe|so)\s*,?\s*)?(?:(?:we|you|i|they)\s+(?:should|need\s+to|have\s+to|must|could|can)|(?:can|could|would|will)\s+you|it\s+(?:should|has\s+to|must|needs\s+to)|make\s+sure|i(?:'d|\s+would)\s+like\s+(?:you\s+)?to|i\s+need\s+you\s+to)\b)"_s,
        Regex::Option::CaseInsensitive);
    return r;
}

const Regex& frenchModalRequest()
{
    static const Regex r(
        uR"(^(?:il\s+faut|il\s+faudrait|faut|on\s+doit|on\s+devrait|tu\s+dois|vous\s+devez|peux-tu|pouvez-vous|tu\s+peux|vous\s+pouvez|pourrais-tu|pourriez-vous)\b)"_s,
        Regex::Option::CaseInsensitive);
    return r;
}
}

namespace LayoutIntent {
const Regex& chineseRequest()
{
    static const Regex r(uR"(^(?:请|請|麻烦|麻煩|帮我|幫我|记得|記得|要|需要|得|必须|必須))"_s,
                         Regex::Option::CaseInsensitive);
    return r;
}

bool matchesRequestExpression(const QString& classifiedText)
{
    return englishModalRequest().contains(classifiedText) || frenchModalRequest().contains(classifiedText)
        || chineseRequest().contains(classifiedText);
}

bool opensWithChineseVerb(const QString& classifiedText)
{
    for (const QString& verb : chineseVerbs()) {
        if (classifiedText.startsWith(verb))
            return true;
    }
    return false;
}

bool isInfinitive(const QString& word)
{
    return word.size() >= 3
        && (word.endsWith(u"er") || word.endsWith(u"ir") || word.endsWith(u"re") || word.endsWith(u"oir"));
}

bool isImperative(const QString& sentence)
{
    const QString c = classified(sentence);
    if (c.isEmpty())
        return false;
    if (Ideographs::isHan(QStringView(c).left(LayoutChars::codePointLength(LayoutChars::codePointAt(c, 0)))))
        return opensWithChineseVerb(c);
    const Words w(c);
    if (w.size() == 0 || w.ranges.front().start != 0)
        return false;
    const qsizetype end0 = w.ranges.front().end();
    const QChar after = end0 < c.size() ? c.at(end0) : QChar();
    const QString& w0 = w.at(0);
    const QString w1 = w.value(1);
    const QString w2 = w.value(2);
    if (w0 == u"let's")
        return true;
    if (w0 == u"please" || w0 == u"don't" || w0 == u"dont" || w0 == u"never")
        return englishVerbs().contains(w1);
    if (w0 == u"do")
        return w1 == u"not" && englishVerbs().contains(w2);
    if (w0 == u"il")
        return (w1 == u"faut" || w1 == u"faudrait") && isInfinitive(w2);
    if (w0 == u"faut")
        return isInfinitive(w1);
    if (w0 == u"n'oublie" || w0 == u"n'oubliez")
        return w1 == u"pas";
    if (w0 == u"pense" || w0 == u"pensez")
        return w1 == u"à";
    if (frenchImperatives().contains(w0))
        return after != u',' && after != u':';
    if (englishVerbs().contains(w0)) {
        if (after == u',' || after == u':' || subjectFollowers().contains(w1) || contractedNegatives().contains(w1)
            || copulas().contains(w2))
            return false;
        return !isNounBeforePastForm(c, casedWords(sentence));
    }
    return false;
}

bool isRequestSentence(const QString& sentence)
{
    return isImperative(sentence) || isQuestion(sentence) || matchesRequestExpression(classified(sentence));
}

bool itemRequest(const QString& text, bool french)
{
    const QString c = classified(text);
    const Words w(c);
    if (w.size() == 0)
        return false;
    const QString& w0 = w.at(0);
    if (french) {
        if (frenchModalRequest().contains(c))
            return true;
        if (isQuestion(text))
            return questionOpeners().contains(w0) || frenchQuestionWords().contains(w0);
        if (frenchImperatives().contains(w0))
            return isImperative(text);
        if (englishVerbs().contains(w0))
            return false;
        return isImperative(text);
    }
    if (isImperative(text)) {
        const QString w1 = w.value(1);
        if (englishVerbs().contains(w0) && w.size() >= 2 && w1.size() >= 3 && w1.endsWith(u's') && !w1.endsWith(u"ss"))
            return objectStarters().contains(w1);
        return true;
    }
    if (isQuestion(text))
        return questionOpeners().contains(w0) || questionWords().contains(w0);
    return matchesRequestExpression(c);
}
}
