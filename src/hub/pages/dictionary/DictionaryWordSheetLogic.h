#pragma once
// The word sheet's decisions, kept apart from its view: what the typed draft
// would do (or why it can't), the texts it leaves, the chip to highlight,
// the toast of a pasted list and what a store answer means for the sheet.
#include "hub/pages/dictionary/DictionaryWordDraft.h"
#include "hub/pages/dictionary/DictionaryWordPlan.h"
#include "learning/dictionary/DictionaryTexts.h"
#include "learning/dictionary/RuleLines.h"
#include "ui/controls/PortalToastMessage.h"

#include <QStringList>
#include <optional>
#include <variant>
#include <vector>

struct DictionaryWordEvaluation {
    enum class Field { word, spoken };
    std::optional<DictionaryWordPlan::Plan> plan;
    std::optional<QString> message;
    Field messageField = Field::word;
    std::optional<QStringList> listLines;
    QString buttonTitle;
    bool canSubmit() const { return plan.has_value(); }
};

namespace DictionaryWordSheetLogic {

inline const QString addTitle = QStringLiteral("Add a word");
inline const QString editTitle = QStringLiteral("Edit word");
inline const QString subtitle = QStringLiteral("Names, products and specialist terms you want spelled exactly this way.");
inline const QString wordLabel = QStringLiteral("Word or name");
inline const QString listHint = QStringLiteral("To add several, paste a list: one per line or separated by commas.");
inline const QString replaceTitle = QStringLiteral("Replace a spoken phrase");
inline const QString replaceHelp = QStringLiteral("Type the written form above, and what you say here.");
inline const QString spokenLabel = QStringLiteral("When I say\u2026");
inline const QString spokenPlaceholder = QStringLiteral("e.g. q b r");
inline const QString ruleExample = QStringLiteral("For example, \u201Cdesk nimble\u201D \u2192 \u201CDeskNimble\u201D");
inline const QString importTitle = QStringLiteral("Import from file\u2026");
inline const QString importHelp
    = QStringLiteral("Add terms from a text file, one per line. Lines starting with # are ignored.");
inline const QString addButton = QStringLiteral("Add");
inline const QString saveButton = QStringLiteral("Save");
inline const QString savingButton = QStringLiteral("Saving\u2026");
inline const QString cancelButton = QStringLiteral("Cancel");
inline const QString saveFailedMessage = QStringLiteral("The change couldn\u2019t be saved. Try again.");

DictionaryWordEvaluation evaluate(const DictionaryWordDraft& draft, const DictionaryTexts& texts,
                                  const QList<Replacement>& rules, const std::vector<LearnedTermStore::Term>& terms,
                                  bool canChange, const QString& readOnlyNotice);
QString title(const DictionaryWordDraft& draft);
DictionaryWordEvaluation::Field ruleField(RuleLines::Problem problem, const QString& spoken);

// None: nothing to write (a store edit, or the entry to rewrite is gone).
std::optional<DictionaryTexts> texts(const DictionaryWordPlan::Plan& plan, const DictionaryTexts& current);
std::optional<QString> chipID(const DictionaryWordPlan::Plan& plan);
QString manualChipID(const QString& word);
std::optional<PortalToastMessage> toast(const DictionaryWordPlan::Plan& plan);

struct CloseSheet {};
using StoreOutcomeAction = std::variant<QString, CloseSheet>;
StoreOutcomeAction storeOutcome(LearnedTermStore::ChangeOutcome outcome, const QString& readOnlyNotice);
std::optional<QString> chipID(LearnedTermStore::ChangeOutcome outcome, const DictionaryGridModel::Chip& chip);

}
