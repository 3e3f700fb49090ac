#pragma once
// Steps both classifiers take alike.
#include "learning/eligibility/CorrectionEligibility.h"

namespace CorrectionShared {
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
// The folded words are too far apart: more than a third of the new word's
// characters differ (short words: more than `shortLimit`).
bool distant(const QString& foldedOld, const QString& foldedNew, int shortLimit);
}
