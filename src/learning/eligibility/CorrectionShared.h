#pragma once
// Steps both classifiers take alike.
#include "learning/eligibility/CorrectionEligibility.h"

namespace CorrectionShared {
// A word table from its words separated by spaces.
QSet<QString> wordSet(const QString& words);
// The refusals both classifiers make from the changed region alone: nothing
// changed, text only added at an end, or too much changed at once.
std::optional<CorrectionEligibility::Reason> regionRefusal(const std::optional<CorrectionEligibility::Region>& region);
// More than three tokens on a side, or a new side of 65 or more UTF-16 units.
bool tooLarge(const QString& old, const QString& revised);
int whiteSpaceCount(const QString& text);
bool holdsCJK(const QString& text);
bool holdsNumber(const QString& text);
bool holdsLetter(const QString& text);
int letterCount(const QString& text);
bool entirelyLowercase(const QString& text);
bool isPronoun(const QString& word);
// Numbers, dates, negations and literals, in that order.
std::optional<CorrectionEligibility::Reason> safetyReason(const QString& original, const QString& revised,
                                                          const CorrectionEligibility::Region& region,
                                                          const QString& tOld, const QString& tNew);
// The stretches of two texts that hold every difference between them, cut
// just after and just before white space (or at the texts' ends). Tokens
// end at white space, so outside the stretches both texts have the same
// characters and tokens: work on a whole field can look at these alone.
struct DifferingStretch {
    qsizetype begin = 0; // in both texts
    qsizetype originalEnd = 0;
    qsizetype revisedEnd = 0;
};
DifferingStretch differingStretch(const QString& original, const QString& revised);
// Whether the negation words of the two whole texts differ.
bool negationsDiffer(const QString& original, const QString& revised);
// The folded words are too far apart: more than a third of the new word's
// characters differ (short words: more than `shortLimit`).
bool distant(const QString& foldedOld, const QString& foldedNew, int shortLimit);
}
