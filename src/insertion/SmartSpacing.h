#pragma once
// Joining dictated text to what is already in the field: a space before it
// when it continues a word, its first letter lowered when it continues a
// sentence, a space after it when a word follows the caret, with Chinese and
// Japanese text spaced only on request.
#include "insertion/InsertionTarget.h"

#include <QStringList>

namespace TextInserter {
QString applySpacing(const QString& text, const InsertionTarget& target, bool cjkSpacing,
                     const QStringList& dictionaryTerms);
bool keepsInitialCapital(const QString& text, const QStringList& dictionaryTerms);
// Of a character (one grapheme cluster, judged by its first code point).
bool isCJK(const QString& character);
bool isCJKPunct(const QString& character);
}
