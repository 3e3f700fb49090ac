#include "learning/dictionary/DictionaryConversion.h"

#include "learning/dictionary/ManualWords.h"
#include "learning/dictionary/RuleLines.h"

namespace DictionaryConversion {

DictionaryTexts manualToRule(const QString& word, const Replacement& rule, const DictionaryTexts& texts)
{
    return {.dictionaryText = ManualWords::removing(word, texts.dictionaryText),
            .replacementsText = RuleLines::adding(rule, texts.replacementsText)};
}

DictionaryTexts ruleToManual(const QString& spokenKey, const QString& word, const DictionaryTexts& texts)
{
    const bool known = ManualWords::keys(texts.dictionaryText).contains(ManualWords::key(word));
    return {.dictionaryText = known ? texts.dictionaryText : ManualWords::adding(word, texts.dictionaryText),
            .replacementsText = RuleLines::removing(spokenKey, texts.replacementsText)};
}

}
