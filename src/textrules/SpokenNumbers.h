#pragma once
// English number words read as values ("twenty-five", "one hundred and
// five"), so that a guard compares numbers whether spelled out or in digits.
#include "core/text/Regex.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace SpokenNumbers {
struct Phrase {
    Regex::Range range; // first number word to last
    qint64 value = 0;
    qint64 words = 0; // number words, "and" not counted
    // "zero" to "ten" said alone.
    bool isSmallWord() const { return value < 11 && words == 1; }
};

std::vector<Phrase> phrases(const QString& text);
QStringList values(const QString& text, bool includeSmall);
// Thousands separators removed ("12,500" as "12500").
QString canonicalDigits(const QString& text);
// Spoken numbers (not small words) in digits, percent as a word, no
// thousands separators.
QString comparisonForm(const QString& text);
}
