// Speakers correct themselves aloud ("to the vendor, sorry, to finance");
// a verifier that objects to the loss of the abandoned words is wrong when
// the correction restates them and the rewrite keeps only the correction.
#include "cleanup/verification/RewriteVerification.h"

#include "textrules/MeaningGuard.h"

#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace RewriteVerification {
namespace {

const Regex& correctionMarker()
{
    static const Regex r(
        u"[\\s,，;；—–-]*(?:(?i:i\\s+mean|no,?\\s+sorry(?:,?\\s+i\\s+mean)?|sorry,?\\s+i\\s+mean|"
        "no,?\\s+wait|actually,?\\s+no|non,?\\s+attends)\\s*[,，;；:：—–-]|(?i:(sorry))\\s*[,，;；:：—–-]|"
        "不对[\\s,，;；。!！]*)"_s);
    return r;
}

const Regex& additiveRestart()
{
    static const Regex r(u"(?i)^\\s*and(?![\\p{L}])|(?<![\\p{L}])(?:also|too|as well|plus|additionally|another|aussi)"
                         "(?![\\p{L}])|还|也|另外"_s);
    return r;
}

const QSet<QString>& valueWords()
{
    static const QSet<QString> set = [] {
        QSet<QString> s;
        for (const char* w :
             {"zero",      "one",       "two",       "three",    "four",      "five",     "six",      "seven",
              "eight",     "nine",      "ten",       "eleven",   "twelve",    "thirteen", "fourteen", "fifteen",
              "sixteen",   "seventeen", "eighteen",  "nineteen", "twenty",    "thirty",   "forty",    "fifty",
              "sixty",     "seventy",   "eighty",    "ninety",   "hundred",   "thousand", "million",  "billion",
              "once",      "twice",     "thrice",    "half",     "dozen",     "first",    "second",   "third",
              "monday",    "tuesday",   "wednesday", "thursday", "friday",    "saturday", "sunday",   "today",
              "tomorrow",  "tonight",   "yesterday", "morning",  "afternoon", "evening",  "night",    "noon",
              "midnight",  "week",      "weekend",   "weeks",    "month",     "months",   "year",     "years",
              "day",       "days",      "hour",      "hours",    "minute",    "minutes",  "am",       "pm",
              "january",   "february",  "march",     "april",    "may",       "june",     "july",     "august",
              "september", "october",   "november",  "december"})
            s.insert(QString::fromLatin1(w));
        for (QChar c : u"零〇一二三四五六七八九十百千万两兩天周週月年号號点點"_s)
            s.insert(QString(c));
        return s;
    }();
    return set;
}

const QSet<QString>& hanNegations()
{
    static const QSet<QString> set{u"不"_s, u"没"_s, u"沒"_s, u"无"_s, u"無"_s, u"未"_s, u"别"_s, u"別"_s};
    return set;
}

const QSet<QString>& subjectPronouns()
{
    static const QSet<QString> set{u"i"_s,  u"we"_s, u"you"_s, u"he"_s,   u"she"_s,  u"they"_s, u"it"_s,
                                   u"je"_s, u"tu"_s, u"il"_s,  u"elle"_s, u"nous"_s, u"vous"_s, u"on"_s};
    return set;
}

bool isValueWord(const QString& w)
{
    return valueWords().contains(w)
        || (!w.isEmpty() && std::all_of(w.begin(), w.end(), [](QChar c) { return c.isNumber(); }));
}

bool matchesAny(const QString& word, const QStringList& tokens)
{
    return std::any_of(tokens.begin(), tokens.end(), [&word](const QString& t) { return wordsMatch(word, t); });
}

// The quote's words aligned with the correction's: every quoted word left
// without a partner must have been replaced, and a value by a value.
bool gapsAreReplacements(const QStringList& a, const QStringList& b)
{
    const qsizetype m = a.size(), n = b.size();
    QList<std::pair<qsizetype, qsizetype>> pairs;
    if (m > 0 && n > 0) {
        std::vector<std::vector<int>> table(size_t(m + 1), std::vector<int>(size_t(n + 1), 0));
        for (qsizetype i = m - 1; i >= 0; --i)
            for (qsizetype j = n - 1; j >= 0; --j)
                table[i][j]
                    = wordsMatch(a[i], b[j]) ? table[i + 1][j + 1] + 1 : std::max(table[i + 1][j], table[i][j + 1]);
        qsizetype i = 0, j = 0;
        while (i < m && j < n) {
            if (wordsMatch(a[i], b[j])) {
                pairs.append({i, j});
                ++i;
                ++j;
            } else if (table[i + 1][j] >= table[i][j + 1]) {
                ++i;
            } else {
                ++j;
            }
        }
    }
    pairs.append({m, n});
    qsizetype previousA = -1, previousB = -1;
    for (const auto& [pa, pb] : pairs) {
        const QStringList quoteGap = a.mid(previousA + 1, pa - previousA - 1);
        const QStringList replacementGap = b.mid(previousB + 1, pb - previousB - 1);
        previousA = pa;
        previousB = pb;
        if (quoteGap.isEmpty())
            continue;
        if (replacementGap.isEmpty())
            return false;
        if (std::any_of(quoteGap.begin(), quoteGap.end(), isValueWord)
            && std::none_of(replacementGap.begin(), replacementGap.end(), isValueWord))
            return false;
    }
    return true;
}

QStringList distinct(const QStringList& words)
{
    QStringList out;
    for (const QString& w : words)
        if (!out.contains(w))
            out.append(w);
    return out;
}

bool occurrenceIsCorrected(const QString& q, const QStringList& quoteSet, const QString& transcript,
                           const Regex::Match& match, const QStringList& rewrittenTokens)
{
    const auto marker = correctionMarker().matchAt(transcript, match.range.end());
    if (!marker)
        return false;
    const bool bareSorry = marker->groups.size() >= 1 && marker->groups[0].has_value();
    qsizetype end = marker->range.end();
    static const QString sentenceEnds = u".!?。！？\n"_s;
    while (end < transcript.size() && !sentenceEnds.contains(transcript[end]))
        ++end;
    const QString correction = transcript.mid(marker->range.end(), end - marker->range.end());

    const QString opening = correction.simplified().split(u' ', Qt::SkipEmptyParts).mid(0, 6).join(u' ');
    if (additiveRestart().contains(opening))
        return false;
    const QStringList replacement = clauseWords(correction).mid(0, 12);

    QStringList shared;
    for (const QString& w : quoteSet)
        if (matchesAny(w, replacement))
            shared.append(w);
    if (shared.size() < 2)
        return false;
    if (!std::all_of(shared.begin(), shared.end(),
                     [&rewrittenTokens](const QString& w) { return matchesAny(w, rewrittenTokens); }))
        return false;
    if (!gapsAreReplacements(clauseWords(q), replacement))
        return false;
    if (!missingStickyWords(q, correction).isEmpty())
        return false;
    const QStringList quoteTokens = MeaningGuard::tokens(q);
    const QStringList correctionTokens = MeaningGuard::tokens(correction);
    for (const QString& t : quoteTokens)
        if (hanNegations().contains(t) && !correctionTokens.contains(t))
            return false;
    if (bareSorry) {
        // After a bare "sorry" the speaker restarts the same phrase.
        const QStringList quoteClause = clauseWords(q);
        if (quoteClause.isEmpty() || replacement.isEmpty() || !wordsMatch(quoteClause.first(), replacement.first()))
            return false;
        if (!quoteTokens.isEmpty() && subjectPronouns().contains(quoteTokens.first())
            && (correctionTokens.isEmpty() || correctionTokens.first() != quoteTokens.first()))
            return false;
    }
    return true;
}

}

bool objectsOnlyToCorrectedSpan(const QString& reply, const QString& transcript, const QString& rewritten)
{
    const QString t = reply.trimmed();
    if (t.isEmpty() || t.size() > 400 || isPass(t) || t.contains(u'\n'))
        return false;
    const QStringList spans = quotedSpans(t);
    if (spans.isEmpty())
        return false;
    static const Regex quotedSpan(u"\"([^\"]{1,200})\"|“([^”]{1,200})”|「([^」]{1,200})」|«([^»]{1,200})»"_s);
    for (const QString& w : MeaningGuard::tokens(quotedSpan.replace(t, u" "_s)))
        if (!objectionFrameWords().contains(w))
            return false;
    const QStringList rewrittenTokens = MeaningGuard::tokens(rewritten);
    for (const QString& span : spans) {
        const QString q = trimmedQuote(span);
        const QStringList quoteSet = distinct(clauseWords(q));
        if (quoteSet.size() < 2)
            return false;
        const auto pattern = phrasePattern(q);
        if (!pattern)
            return false;
        const auto matches = pattern->allMatches(transcript);
        if (matches.empty())
            return false;
        // Every spoken occurrence of the phrase must have been corrected.
        for (const auto& match : matches)
            if (!occurrenceIsCorrected(q, quoteSet, transcript, match, rewrittenTokens))
                return false;
        if (pattern->contains(rewritten))
            return false;
    }
    return true;
}

}
