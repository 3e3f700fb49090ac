#include "hub/pages/dictionary/DictionaryWordSheetLogic.h"

#include "learning/dictionary/DictionaryConversion.h"
#include "learning/dictionary/LearnedWordEdit.h"
#include "learning/dictionary/ManualWords.h"
#include "learning/vocabulary/EffectiveVocabulary.h"

#include <QUuid>

namespace Plans = DictionaryWordPlan;
using Chip = DictionaryGridModel::Chip;

DictionaryWordDraft DictionaryWordDraft::adding(const QString& text, const QString& spoken, bool replacesSpokenPhrase)
{
    return {.chip = std::nullopt,
            .text = text,
            .spoken = spoken,
            .replacesSpokenPhrase = replacesSpokenPhrase,
            .initialText = {},
            .initialSpoken = {},
            .initialReplacesSpokenPhrase = false};
}

DictionaryWordDraft DictionaryWordDraft::editing(const Chip& chip, const std::optional<QString>& text)
{
    const bool rule = chip.kind == Chip::Kind::rule;
    const QString spoken = rule ? chip.spoken.value_or(QString()) : QString();
    return {.chip = chip,
            .text = text.value_or(chip.text),
            .spoken = spoken,
            .replacesSpokenPhrase = rule,
            .initialText = chip.text,
            .initialSpoken = spoken,
            .initialReplacesSpokenPhrase = rule};
}

namespace DictionaryWordSheetLogic {

namespace {

QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

DictionaryWordEvaluation refused(std::optional<QString> message, DictionaryWordEvaluation::Field field,
                                 const QString& button)
{
    return {.plan = std::nullopt, .message = std::move(message), .messageField = field, .listLines = std::nullopt,
            .buttonTitle = button};
}

DictionaryWordEvaluation planned(Plans::Plan plan, const QString& button)
{
    return {.plan = std::move(plan), .message = std::nullopt, .messageField = DictionaryWordEvaluation::Field::word,
            .listLines = std::nullopt, .buttonTitle = button};
}

template <typename Make>
DictionaryWordEvaluation evaluateRule(const DictionaryWordDraft& draft, const QList<Replacement>& rules,
                                      const std::optional<QString>& editingKey, const QString& button, Make make)
{
    if (const auto problem = RuleLines::validate(draft.spoken, draft.text, rules, editingKey))
        return refused(RuleLines::message(*problem), ruleField(*problem, draft.spoken.trimmed()), button);
    const Replacement rule{.id = QUuid::createUuid().toString(QUuid::WithoutBraces),
                           .spoken = draft.spoken.trimmed(),
                           .written = draft.text.trimmed()};
    return planned(make(rule), button);
}

DictionaryWordEvaluation evaluateList(const DictionaryWordDraft& draft, const DictionaryTexts& texts)
{
    const DictionaryImport::Result result
        = ManualWords::list(draft.text, EffectiveVocabulary::manualTerms(texts.dictionaryText));
    DictionaryWordEvaluation evaluation{.plan = std::nullopt,
                                        .message = std::nullopt,
                                        .messageField = DictionaryWordEvaluation::Field::word,
                                        .listLines = ManualWords::listPreview(result),
                                        .buttonTitle = ManualWords::listAddTitle(result.added.size())};
    if (!result.added.isEmpty())
        evaluation.plan = Plans::AddList{result};
    return evaluation;
}

}

QString title(const DictionaryWordDraft& draft)
{
    return draft.isEditing() ? editTitle : addTitle;
}

DictionaryWordEvaluation::Field ruleField(RuleLines::Problem problem, const QString& spoken)
{
    using P = RuleLines::Problem;
    switch (problem) {
    case P::empty:
    case P::writtenForbidden:
        return DictionaryWordEvaluation::Field::word;
    case P::tooLong:
        return spoken.size() > RuleLines::maximumUTF16 ? DictionaryWordEvaluation::Field::spoken
                                                       : DictionaryWordEvaluation::Field::word;
    case P::spokenForbidden:
    case P::duplicateSpoken:
    case P::roundTrip:
        return DictionaryWordEvaluation::Field::spoken;
    }
    return DictionaryWordEvaluation::Field::word;
}

DictionaryWordEvaluation evaluate(const DictionaryWordDraft& draft, const DictionaryTexts& texts,
                                  const QList<Replacement>& rules, const std::vector<LearnedTermStore::Term>& terms,
                                  bool canChange, const QString& readOnlyNotice)
{
    using Field = DictionaryWordEvaluation::Field;
    const QSet<QString> keys = ManualWords::keys(texts.dictionaryText);
    const QString word = draft.text.trimmed();
    const QString button = draft.isEditing() ? saveButton : addButton;

    if (!draft.chip) {
        if (draft.replacesSpokenPhrase)
            return evaluateRule(draft, rules, std::nullopt, button, [](const Replacement& r) { return Plans::AddRule{r}; });
        if (ManualWords::isList(draft.text))
            return evaluateList(draft, texts);
        if (const auto problem = ManualWords::validate(draft.text, keys, std::nullopt))
            return refused(ManualWords::message(*problem), Field::word, button);
        return planned(Plans::AddWord{word}, button);
    }

    const Chip& chip = *draft.chip;
    switch (chip.kind) {
    case Chip::Kind::learned:
    case Chip::Kind::edited: {
        // Before anything else: a read-only store refuses a conversion too.
        if (!canChange || !chip.termID)
            return refused(readOnlyNotice, Field::word, button);
        if (draft.replacesSpokenPhrase)
            return evaluateRule(draft, rules, std::nullopt, button,
                                [&](const Replacement& r) { return Plans::StoreWordToRule{chip, r}; });
        if (const auto problem = LearnedWordEdit::validate(draft.text, *chip.termID, terms))
            return refused(LearnedWordEdit::message(*problem), Field::word, button);
        const std::optional<QString> stored = LearnedTermStore::storableTerm(draft.text);
        if (stored && *stored == chip.text)
            return planned(Plans::Unchanged{}, button);
        return planned(Plans::EditStoreWord{chip, draft.text}, button);
    }
    case Chip::Kind::manual: {
        if (draft.replacesSpokenPhrase)
            return evaluateRule(draft, rules, std::nullopt, button,
                                [&](const Replacement& r) { return Plans::ManualToRule{chip.text, r}; });
        if (const auto problem = ManualWords::validate(draft.text, keys, chip.text))
            return refused(ManualWords::message(*problem), Field::word, button);
        if (word == chip.text)
            return planned(Plans::Unchanged{}, button);
        return planned(Plans::ReplaceWord{chip.text, word}, button);
    }
    case Chip::Kind::rule: {
        const QString key = RuleLines::key(chip.spoken.value_or(QString()));
        if (draft.replacesSpokenPhrase)
            return evaluateRule(draft, rules, key, button, [&](const Replacement& r) -> Plans::Plan {
                if (chip.spoken && r.spoken == *chip.spoken && r.written == chip.text)
                    return Plans::Unchanged{};
                return Plans::ReplaceRule{key, r};
            });
        // The draft's own text as the editing key: turning a rule into a word
        // that already exists merges the two instead of refusing.
        if (const auto problem = ManualWords::validate(draft.text, keys, draft.text))
            return refused(ManualWords::message(*problem), Field::word, button);
        return planned(Plans::RuleToManual{key, word}, button);
    }
    }
    return refused(std::nullopt, Field::word, button);
}

std::optional<DictionaryTexts> texts(const Plans::Plan& plan, const DictionaryTexts& current)
{
    DictionaryTexts next = current;
    if (const auto* add = std::get_if<Plans::AddWord>(&plan)) {
        next.dictionaryText = ManualWords::adding(add->word, current.dictionaryText);
    } else if (const auto* list = std::get_if<Plans::AddList>(&plan)) {
        next.dictionaryText = ManualWords::addingList(list->result.added, current.dictionaryText);
    } else if (const auto* rule = std::get_if<Plans::AddRule>(&plan)) {
        next.replacementsText = RuleLines::adding(rule->rule, current.replacementsText);
    } else if (const auto* replace = std::get_if<Plans::ReplaceWord>(&plan)) {
        const auto replaced = ManualWords::replacing(replace->oldWord, replace->newWord, current.dictionaryText);
        if (!replaced)
            return std::nullopt;
        next.dictionaryText = *replaced;
    } else if (const auto* replaceRule = std::get_if<Plans::ReplaceRule>(&plan)) {
        const auto replaced = RuleLines::replacing(replaceRule->spokenKey, replaceRule->rule, current.replacementsText);
        if (!replaced)
            return std::nullopt;
        next.replacementsText = *replaced;
    } else if (const auto* toRule = std::get_if<Plans::ManualToRule>(&plan)) {
        next = DictionaryConversion::manualToRule(toRule->word, toRule->rule, current);
    } else if (const auto* toManual = std::get_if<Plans::RuleToManual>(&plan)) {
        next = DictionaryConversion::ruleToManual(toManual->spokenKey, toManual->word, current);
    } else if (const auto* storeToRule = std::get_if<Plans::StoreWordToRule>(&plan)) {
        next.replacementsText = RuleLines::adding(storeToRule->rule, current.replacementsText);
    } else {
        return std::nullopt;
    }
    return next;
}

QString manualChipID(const QString& word)
{
    return QStringLiteral("manual-") + word.trimmed().toLower();
}

std::optional<QString> chipID(const Plans::Plan& plan)
{
    const auto ruleID = [](const Replacement& rule) { return QStringLiteral("rule-") + RuleLines::key(rule.spoken); };
    if (const auto* add = std::get_if<Plans::AddWord>(&plan))
        return manualChipID(add->word);
    if (const auto* list = std::get_if<Plans::AddList>(&plan))
        return list->result.added.isEmpty() ? std::nullopt : std::optional(manualChipID(list->result.added.first()));
    if (const auto* replace = std::get_if<Plans::ReplaceWord>(&plan))
        return manualChipID(replace->newWord);
    if (const auto* toManual = std::get_if<Plans::RuleToManual>(&plan))
        return manualChipID(toManual->word);
    if (const auto* rule = std::get_if<Plans::AddRule>(&plan))
        return ruleID(rule->rule);
    if (const auto* replaceRule = std::get_if<Plans::ReplaceRule>(&plan))
        return ruleID(replaceRule->rule);
    if (const auto* toRule = std::get_if<Plans::ManualToRule>(&plan))
        return ruleID(toRule->rule);
    if (const auto* storeToRule = std::get_if<Plans::StoreWordToRule>(&plan))
        return ruleID(storeToRule->rule);
    if (const auto* edit = std::get_if<Plans::EditStoreWord>(&plan))
        return edit->chip.termID ? std::optional(QStringLiteral("edited-") + idText(*edit->chip.termID)) : std::nullopt;
    return std::nullopt;
}

std::optional<PortalToastMessage> toast(const Plans::Plan& plan)
{
    const auto* list = std::get_if<Plans::AddList>(&plan);
    if (!list)
        return std::nullopt;
    const QStringList lines = ManualWords::listSummary(list->result);
    const QStringList details = lines.mid(1);
    // Sticky when something was left out, so the user can read why.
    return PortalToastMessage(lines.first(), details, std::nullopt, !details.isEmpty(), nullptr);
}

StoreOutcomeAction storeOutcome(LearnedTermStore::ChangeOutcome outcome, const QString& readOnlyNotice)
{
    using O = LearnedTermStore::ChangeOutcome;
    switch (outcome) {
    case O::done:
    case O::notFound:
    case O::unchanged:
        return CloseSheet{};
    case O::stale:
    case O::saveFailed:
        return saveFailedMessage;
    case O::invalid:
        return LearnedWordEdit::invalidMessage;
    case O::duplicate:
        return LearnedWordEdit::duplicateMessage;
    case O::readOnly:
        return readOnlyNotice;
    }
    return saveFailedMessage;
}

std::optional<QString> chipID(LearnedTermStore::ChangeOutcome outcome, const Chip& chip)
{
    using O = LearnedTermStore::ChangeOutcome;
    if ((outcome == O::done || outcome == O::unchanged) && chip.termID)
        return QStringLiteral("edited-") + idText(*chip.termID);
    return std::nullopt;
}

}
