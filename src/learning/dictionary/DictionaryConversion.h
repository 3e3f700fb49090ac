#pragma once
// Turning a manual word into a rule and a rule back into a word; both keep
// every other byte of both texts.
#include "learning/dictionary/DictionaryTexts.h"
#include "product/Replacement.h"

namespace DictionaryConversion {
DictionaryTexts manualToRule(const QString& word, const Replacement& rule, const DictionaryTexts& texts);
// A word already among the manual words is not added twice.
DictionaryTexts ruleToManual(const QString& spokenKey, const QString& word, const DictionaryTexts& texts);
}
