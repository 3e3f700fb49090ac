// Status lines that open with a word of the verb lexicon used as a noun
// ("Test failed.", "Build green.", "Run on staging fails."): statements,
// never instructions.
#include "layout/LayoutIntent.h"
#include "layout/LayoutWords.h"
#include "layout/SentenceForms.h"

using namespace LayoutWords;

namespace {
bool isClauseEndMark(QChar c)
{
    return c == u'.' || c == u'!' || c == u'?' || c == u'。' || c == u'！' || c == u'？' || c == u'…';
}

bool pastLike(const QString& x)
{
    if (ambiguousPast().contains(x) || objectOnlyPast().contains(x) || edNames().contains(x))
        return false;
    return LayoutIntent::isEnglishPast(x) || englishParticiples().contains(x) || reportPastForms().contains(x);
}

bool isGerund(const QString& w)
{
    return w.size() >= 5 && w.endsWith(u"ing");
}

struct Subject {
    const LayoutIntent::Words& w;
    const QStringList& cased;
    bool aligned() const { return cased.size() == w.size(); }
    bool upper(qsizetype k) const { return aligned() && LayoutIntent::startsUpperCase(cased.at(k)); }

    bool clauseEnds(qsizetype k) const
    {
        if (k + 1 >= w.size() || LayoutIntent::isSeparated(k, w))
            return true;
        const qsizetype end = w.ranges.at(k).end();
        if (end >= w.text.size())
            return false;
        return isClauseEndMark(w.text.at(end));
    }

    bool statusVerb(qsizetype k) const
    {
        if (upper(k))
            return false;
        const QString& x = w.at(k);
        if (simplePastOnly().contains(x) || contractedNegatives().contains(x) || presentStatusVerbs().contains(x))
            return true;
        if (subjectFollowers().contains(x) && x != u"have")
            return true;
        if (!pastLike(x) || nominalParticiples().contains(x) || w.value(k + 1) == u"by")
            return false;
        return clauseEnds(k) || LayoutIntent::pastFormEnds(k, w);
    }
};
}

namespace LayoutIntent {
bool isPlainNoun(const QString& x)
{
    if (x.size() <= 1)
        return false;
    for (const QChar c : x) {
        if (!c.isLetter() && c != u'-')
            return false;
    }
    if (objectStarters().contains(x) || reportParticles().contains(x) || reportTails().contains(x)
        || statusAdverbs().contains(x) || subjectFollowers().contains(x) || contractedNegatives().contains(x)
        || nonNouns().contains(x) || isNumberWord(x))
        return false;
    if (x.endsWith(u"ing") || x.endsWith(u"ly") || isEnglishPast(x))
        return false;
    return !englishParticiples().contains(x) && !reportPastForms().contains(x);
}

bool verbFormAfterNoun(const Words& w)
{
    const QString& w1 = w.at(1);
    if (presentStatusVerbs().contains(w1) || frenchStatusVerbs().contains(w1))
        return true;
    if (w.size() > 2 && frenchTailStatusVerbs().contains(w1) && frenchStatusNegations().contains(w.at(2)))
        return true;
    if (w.size() == 2)
        return false;
    const QString& w2 = w.at(2);
    const bool thirdPerson = (w1.size() >= 4 && w1.endsWith(u's') && englishVerbs().contains(w1.chopped(1)))
        || (w1.endsWith(u"es") && englishVerbs().contains(w1.chopped(2)));
    if (thirdPerson && isGerund(w2))
        return true;
    const bool notClearPast = ambiguousPast().contains(w2) || nominalParticiples().contains(w2)
        || (!isEnglishPast(w2) && !englishParticiples().contains(w2) && !reportPastForms().contains(w2));
    if (statusAdverbs().contains(w1)) {
        if (presentStatusVerbs().contains(w2) || simplePastOnly().contains(w2))
            return true;
        if (notClearPast)
            return false;
        return pastFormEnds(2, w);
    }
    if (isPlainNoun(w1)) {
        if (simplePastOnly().contains(w2))
            return true;
        if (notClearPast)
            return false;
        if (w.size() == 3 || isSeparated(2, w))
            return true;
        if (reportParticles().contains(w.value(3)))
            return particleEnds(3, w);
        return false;
    }
    return false;
}

bool prepositionalSubject(const Words& w, const QStringList& cased)
{
    const qsizetype n = w.size();
    if (n < 3)
        return false;
    const Subject s{w, cased};
    bool seenNoun = false;
    for (qsizetype k = 2;; ++k) {
        const QString& x = w.at(k);
        const QString& prev = w.at(k - 1);
        if (seenNoun && s.statusVerb(k))
            return true;
        if (phraseStops().contains(x) || nominalParticiples().contains(x))
            return false;
        const qsizetype apostrophe = x.indexOf(u'\'');
        if (apostrophe >= 0) {
            const QString head = x.left(apostrophe);
            if (phraseStops().contains(head) || subjectPronouns().contains(head) || !x.endsWith(u"'s"))
                return false;
        }
        if (prev == u"to" && (englishVerbs().contains(x) || participleComplementVerbs().contains(x) || x == u"be"))
            return k + 1 < n && s.statusVerb(k + 1);
        if (s.upper(k) && seenNoun
            && !(phrasePrepositions().contains(prev) || phraseDeterminers().contains(prev) || s.upper(k - 1)))
            return false;
        if (!phrasePrepositions().contains(x) && !phraseDeterminers().contains(x) && !statusAdverbs().contains(x)) {
            const bool v = pastLike(x);
            if (s.aligned() && v) {
                if (s.upper(k))
                    seenNoun = true;
            } else if (!v) {
                seenNoun = true;
            }
        }
        if (s.clauseEnds(k) || k >= std::min<qsizetype>(n - 1, 8))
            return false;
    }
}

bool isNounBeforePastForm(const QString& preparedText, const QStringList& cased)
{
    const Words w(preparedText);
    const qsizetype n = w.size();
    if (n < 2)
        return false;
    const QString& w0 = w.at(0);
    const QString& w1 = w.at(1);
    const QString w2 = w.value(2);
    if (participleComplementVerbs().contains(w0))
        return false;
    if (n >= 3 && frenchStatusAuxiliaries().contains(w1) && isFrenchParticipleForm(w2))
        return n == 3 || frenchStatusTails().contains(w.at(3));
    if (nominalParticiples().contains(w1) || edNames().contains(w1))
        return false;
    if (gerundComplementVerbs().contains(w0) && isGerund(w1))
        return false;
    const Subject s{w, cased};
    if (s.upper(1) && !statusAdjectives().contains(w1))
        return false;
    if (simplePastOnly().contains(w1))
        return true;
    const bool objectFollows = n >= 3 && (objectStarters().contains(w2) || isAllDigits(w2));
    const bool ends
        = n < 3 || isSeparated(1, w) || reportTails().contains(w2) || (w2.size() >= 4 && w2.endsWith(u"ly"));
    if (objectOnlyPast().contains(w1))
        return objectFollows;
    if (statusAdjectives().contains(w1))
        return ends;
    if (statusParticiples().contains(w1)) {
        if (ends)
            return true;
        return reportParticles().contains(w2) ? particleEnds(2, w) : false;
    }
    if (ambiguousPast().contains(w1))
        return false;
    if (phrasePrepositions().contains(w1))
        return prepositionalSubject(w, cased) || verbFormAfterNoun(w);
    if (isEnglishPast(w1) || englishParticiples().contains(w1) || reportPastForms().contains(w1))
        return pastFormEnds(1, w);
    return verbFormAfterNoun(w);
}
}
