#pragma once
// The meaning guard: whether a cleaned text still says what the transcript
// said, and the spoken self-corrections it resolves before comparing.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include "product/Replacement.h"

#include <QList>

namespace MeaningGuard {
struct Verdict {
    bool accepted = false;
    // Word-level edit distance over the transcript's token count; 1.0 for a
    // hard failure, 0.0 when there was nothing to compare.
    double ratio = 1.0;
    QString reason;
    // A rejection for a missing word after an "I mean" false start with a
    // small edit: a model verifier may still overrule it.
    bool canVerifyFalseStart = false;
};

// Judges `cleaned` against the transcript `raw` at the allowed edit ratio
// of the user's strictness; the user's replacements are applied to the
// transcript first.
Verdict evaluate(const QString& raw, const QString& cleaned, double threshold, const QList<Replacement>& replacements);
// The weaker test: some reading of the transcript has no content word
// missing from the output.
bool keepsContentWords(const QString& raw, const QString& output);
QString withoutAbandonedQuestionFrames(const QString& text);
QString collapsingNegatedRestarts(const QString& text);

// The lenient reading the guards use: any run of correction cues between two
// values counts, and word-level corrections ("red, no wait, blue") apply.
QString resolveExplicitCorrections(const QString& text);
// The strict reading local cleanup types: two cues in a row, a strong cue,
// or a bare cue followed by punctuation; values only.
QString resolveValueCorrections(const QString& text);

// Word machinery shared by the guards.
const QSet<QString>& fillerTokens();
// First half of a split negative contraction ("doesn") to its positive verb.
const QHash<QString, QString>& contractionHalves();
// Irregular past form to base form.
const QHash<QString, QString>& irregularVerbs();
// "zero" to "ten" as digits.
const QHash<QString, QString>& smallNumbers();
// Lower-cased, half-width words; every ideograph a token of its own;
// apostrophes split ("don't" gives "don", "t").
QStringList tokens(const QString& text);
// `tokens` without fillers.
QStringList skeleton(const QString& text);
// `skeleton` without "dollar(s)", small number words as digits.
QStringList comparisonTokens(const QString& text);
// Spoken numbers in digits, approximations as "about", a filler "just" or
// "like" dropped, "'s" removed.
QString comparisonText(const QString& text);
// A word's stems plus the base of an irregular past form.
QSet<QString> lemmas(const QString& word);
// `lemmas` of `word` added to `into`.
void addLemmas(const QString& word, QSet<QString>& into);
// "i want i want to go" as "i want to go".
QStringList collapseStutters(QStringList tokens);
int editDistance(const QStringList& a, const QStringList& b);
// Whether `word` occurs, in any case, with no letter right before or after
// it: the cheap test that lets a rule needing that word skip its scan.
bool hasWord(const QString& text, QStringView word);
// True when some content word of `tokens` is missing from the output.
bool missesContentWord(const QStringList& tokens, const QSet<QString>& output, const QSet<QString>& outputLemmas);
}
