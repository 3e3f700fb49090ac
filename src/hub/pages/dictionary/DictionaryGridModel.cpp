#include "hub/pages/dictionary/DictionaryGridModel.h"

#include "learning/coordinator/CorrectionLearningCoordinator.h"
#include "learning/dictionary/ManualWords.h"
#include "learning/dictionary/RuleLines.h"
#include "learning/vocabulary/EffectiveVocabulary.h"
#include "product/Replacements.h"
#include "product/Settings.h"

#include "core/text/TextUtils.h"

namespace {

using Chip = DictionaryGridModel::Chip;

QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

bool containsFolded(const QString& text, const QString& query)
{
    const TextUtils::FoldOptions options{.caseInsensitive = true, .diacriticInsensitive = true};
    return TextUtils::folded(text, options).contains(TextUtils::folded(query, options));
}

// Newest day first; on the same day the term later in the store first.
std::vector<Chip> storeChips(const LearnedTermStore::Snapshot& snapshot, LearnedTermStore::Provenance provenance)
{
    const bool edited = provenance == LearnedTermStore::Provenance::edited;
    std::vector<std::pair<std::size_t, const LearnedTermStore::Term*>> terms;
    for (std::size_t index = 0; index < snapshot.terms.size(); ++index) {
        if (snapshot.terms[index].provenance == provenance)
            terms.emplace_back(index, &snapshot.terms[index]);
    }
    std::sort(terms.begin(), terms.end(), [edited](const auto& a, const auto& b) {
        const QString& dayA = edited ? a.second->updated : a.second->created;
        const QString& dayB = edited ? b.second->updated : b.second->created;
        if (dayA != dayB)
            return dayA > dayB;
        return a.first > b.first;
    });
    std::vector<Chip> chips;
    for (const auto& [index, term] : terms) {
        chips.push_back({.id = (edited ? QStringLiteral("edited-") : QStringLiteral("learned-")) + idText(term->id),
                         .kind = edited ? Chip::Kind::edited : Chip::Kind::learned,
                         .text = term->term,
                         .spoken = std::nullopt,
                         .termID = term->id,
                         .date = edited ? term->updated : term->created});
    }
    return chips;
}

}

std::optional<QString> DictionaryGridModel::Chip::ruleKey() const
{
    if (!spoken)
        return std::nullopt;
    return RuleLines::key(*spoken);
}

bool DictionaryGridModel::Chip::matches(const QString& query) const
{
    return containsFolded(text, query) || (spoken && containsFolded(*spoken, query));
}

DictionaryGridModel::Actions
DictionaryGridModel::Actions::calling(const std::weak_ptr<CorrectionLearningCoordinator>& coordinator)
{
    return {
        .forget =
            [coordinator](const QUuid& id, ChangeCompletion completion) {
                if (auto live = coordinator.lock())
                    live->forget(id, std::move(completion));
            },
        .removeAndSuppress =
            [coordinator](const QUuid& id, ChangeCompletion completion) {
                if (auto live = coordinator.lock())
                    live->remove(id, LearnedTermStore::SuppressionReason::removed, std::move(completion));
            },
        .edit =
            [coordinator](const QUuid& id, const QString& text, ChangeCompletion completion) {
                if (auto live = coordinator.lock())
                    live->edit(id, text, std::move(completion));
            },
        .allowAgain =
            [coordinator](const QString& key, ChangeCompletion completion) {
                if (auto live = coordinator.lock())
                    live->allowAgain(key, std::move(completion));
            },
        .clearLearned =
            [coordinator](ChangeCompletion completion) {
                if (auto live = coordinator.lock())
                    live->clearLearned(std::move(completion));
            },
    };
}

DictionaryGridModel::DictionaryGridModel(DictionaryListModel* list, QList<Replacement> rules, Actions actions,
                                         bool hasCoordinator, bool plainRemoveSuppresses, QObject* parent)
    : QObject(parent)
    , m_list(list)
    , m_rules(std::move(rules))
    , m_actions(std::move(actions))
    , m_hasCoordinator(hasCoordinator)
    , m_plainRemoveSuppresses(plainRemoveSuppresses)
{
    m_list->setParent(this);
    connect(m_list, &DictionaryListModel::changed, this, &DictionaryGridModel::changed);
}

DictionaryGridModel::DictionaryGridModel(Settings& settings,
                                         const std::shared_ptr<CorrectionLearningCoordinator>& coordinator,
                                         QObject* parent)
    : DictionaryGridModel(new DictionaryListModel(settings, coordinator), settings.replacements(),
                          Actions::calling(coordinator), true, true, parent)
{
    followRules(settings);
}

DictionaryGridModel::DictionaryGridModel(Settings& settings, QObject* parent)
    : DictionaryGridModel(new DictionaryListModel(EffectiveVocabulary::manualTerms(settings.dictionaryText()),
                                                  LearnedTermStore::Snapshot{.terms = {}, .suppressed = {},
                                                                             .status = {.kind = LearnedTermStore::Status::Kind::ok,
                                                                                        .reason = {}}},
                                                  {}, false),
                          settings.replacements(), {}, false, true, parent)
{
    followRules(settings);
    connect(&settings, &Settings::dictionaryTextChanged, this,
            [this](const QString& text) { m_list->update(EffectiveVocabulary::manualTerms(text)); });
}

void DictionaryGridModel::followRules(Settings& settings)
{
    connect(&settings, &Settings::replacementsTextChanged, this,
            [this](const QString& text) { update(Replacements::parse(text)); });
}

void DictionaryGridModel::setQuery(const QString& query)
{
    if (m_query == query)
        return;
    m_query = query;
    emit changed();
}

void DictionaryGridModel::update(QList<Replacement> rules)
{
    m_rules = std::move(rules);
    emit changed();
}

std::vector<Chip> DictionaryGridModel::chips(Filter filter, const QString& query) const
{
    return chips(m_list->manualTerms(), m_list->snapshot(), m_rules, filter, query);
}

std::vector<Chip> DictionaryGridModel::chips(const QStringList& manual, const LearnedTermStore::Snapshot& snapshot,
                                             const QList<Replacement>& rules, Filter filter, const QString& query)
{
    std::vector<Chip> result;
    if (filter != Filter::manual) {
        const std::vector<Chip> learned = storeChips(snapshot, LearnedTermStore::Provenance::learned);
        result.insert(result.end(), learned.begin(), learned.end());
    }
    if (filter != Filter::learned) {
        const std::vector<Chip> edited = storeChips(snapshot, LearnedTermStore::Provenance::edited);
        result.insert(result.end(), edited.begin(), edited.end());
        for (const Replacement& rule : rules)
            result.push_back({.id = QStringLiteral("rule-") + RuleLines::key(rule.spoken),
                              .kind = Chip::Kind::rule,
                              .text = rule.written,
                              .spoken = rule.spoken,
                              .termID = std::nullopt,
                              .date = std::nullopt});
        for (const QString& word : manual)
            result.push_back({.id = QStringLiteral("manual-") + word.toLower(),
                              .kind = Chip::Kind::manual,
                              .text = word,
                              .spoken = std::nullopt,
                              .termID = std::nullopt,
                              .date = std::nullopt});
    }
    const QString trimmed = query.trimmed();
    if (!trimmed.isEmpty())
        std::erase_if(result, [&](const Chip& chip) { return !chip.matches(trimmed); });
    return result;
}

DictionaryListModel::Counts DictionaryGridModel::counts() const
{
    return counts(m_list->manualTerms(), m_list->snapshot(), m_rules);
}

DictionaryListModel::Counts DictionaryGridModel::counts(const QStringList& manual,
                                                        const LearnedTermStore::Snapshot& snapshot,
                                                        const QList<Replacement>& rules)
{
    DictionaryListModel::Counts result = DictionaryListModel::counts(manual, snapshot);
    result.all += int(rules.size());
    result.manual += int(rules.size());
    return result;
}

QString DictionaryGridModel::visibleLabel(Filter filter)
{
    switch (filter) {
    case Filter::all:
        return QStringLiteral("All");
    case Filter::manual:
        return QStringLiteral("Manually added");
    case Filter::learned:
        return QStringLiteral("Auto-added");
    }
    return {};
}

QString DictionaryGridModel::a11yLabel(Filter filter, const DictionaryListModel::Counts& counts)
{
    return DictionaryListModel::filterLabel(filter, counts);
}

std::optional<DictionaryGridModel::EmptyLines> DictionaryGridModel::emptyLines(Filter filter,
                                                                               const QString& query) const
{
    if (!chips(filter, query).empty() || !DictionaryListModel::knowsStoreContents(m_list->snapshot().status))
        return std::nullopt;
    if (!query.trimmed().isEmpty())
        return searchEmpty;
    return filterEmpty(filter, m_list->automaticLearningAvailable());
}

DictionaryGridModel::EmptyLines DictionaryGridModel::filterEmpty(Filter filter, bool automaticLearningAvailable)
{
    std::optional<QString> secondary;
    if (filter == Filter::all)
        secondary = allEmptyHint;
    else if (filter == Filter::learned && automaticLearningAvailable)
        secondary = learnedEmptyHint;
    return {.primary = DictionaryListModel::emptyMessage(filter, automaticLearningAvailable), .secondary = secondary};
}

std::optional<QString> DictionaryGridModel::suppressedLine() const
{
    if (!m_hasCoordinator)
        return std::nullopt;
    return suppressedLine(suppressedCount());
}

std::optional<QString> DictionaryGridModel::suppressedLine(qsizetype count)
{
    if (count <= 0)
        return std::nullopt;
    if (count == 1)
        return QStringLiteral("1 word won\u2019t be learned again \u00B7 Manage");
    return QStringLiteral("%1 words won\u2019t be learned again \u00B7 Manage").arg(count);
}

std::vector<DictionaryGridModel::MenuItem> DictionaryGridModel::menuItems(const Chip& chip, bool canChange,
                                                                          bool plainRemoveSuppresses)
{
    std::vector<MenuItem> items{
        {.action = MenuAction::edit, .title = QStringLiteral("Edit"), .destructive = false, .enabled = canChange},
        {.action = MenuAction::remove, .title = QStringLiteral("Remove"), .destructive = true, .enabled = canChange},
    };
    if (chip.kind == Chip::Kind::learned && !plainRemoveSuppresses)
        items.push_back({.action = MenuAction::removeAndSuppress,
                         .title = removeAndSuppressTitle,
                         .destructive = true,
                         .enabled = canChange});
    return items;
}

std::optional<DictionaryGridModel::StoreCall> DictionaryGridModel::storeCall(MenuAction action,
                                                                             bool plainRemoveSuppresses)
{
    switch (action) {
    case MenuAction::edit:
        return std::nullopt;
    case MenuAction::remove:
        return plainRemoveSuppresses ? StoreCall::removeAndSuppress : StoreCall::forget;
    case MenuAction::removeAndSuppress:
        return StoreCall::removeAndSuppress;
    }
    return std::nullopt;
}

std::optional<DictionaryTexts> DictionaryGridModel::textRemoval(const Chip& chip, const DictionaryTexts& texts)
{
    switch (chip.kind) {
    case Chip::Kind::manual:
        return DictionaryTexts{.dictionaryText = ManualWords::removing(chip.text, texts.dictionaryText),
                               .replacementsText = texts.replacementsText};
    case Chip::Kind::rule:
        return DictionaryTexts{
            .dictionaryText = texts.dictionaryText,
            .replacementsText = RuleLines::removing(RuleLines::key(chip.spoken.value_or(QString())),
                                                    texts.replacementsText)};
    case Chip::Kind::learned:
    case Chip::Kind::edited:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Chip> DictionaryGridModel::editingChip() const
{
    const std::optional<QUuid> editing = m_list->editingID();
    if (!editing)
        return std::nullopt;
    for (const Chip& chip : chips(Filter::all, QString())) {
        if (chip.termID == editing)
            return chip;
    }
    return std::nullopt;
}

bool DictionaryGridModel::perform(MenuAction action, const Chip& chip, ChangeCompletion completion)
{
    if (!chip.isStoreWord() || !chip.termID || action == MenuAction::edit || !canChange())
        return false;
    const bool suppress = storeCall(action, m_plainRemoveSuppresses) == StoreCall::removeAndSuppress;
    if (m_list->editingID() == chip.termID)
        m_list->cancelEdit();
    if (suppress)
        m_actions.removeAndSuppress(*chip.termID, std::move(completion));
    else
        m_actions.forget(*chip.termID, std::move(completion));
    return true;
}

bool DictionaryGridModel::forgetForConversion(const Chip& chip, ChangeCompletion completion)
{
    if (!chip.isStoreWord() || !chip.termID || !canChange())
        return false;
    if (m_list->editingID() == chip.termID)
        m_list->cancelEdit();
    // Never the suppressing call: the word lives on as a manual word or rule.
    m_actions.forget(*chip.termID, std::move(completion));
    return true;
}

std::optional<LearnedWordEdit::Problem> DictionaryGridModel::validateStoreEdit(const Chip& chip,
                                                                               const QString& text) const
{
    if (!chip.isStoreWord() || !chip.termID)
        return LearnedWordEdit::Problem::invalid;
    return LearnedWordEdit::validate(text, *chip.termID, m_list->snapshot().terms);
}

bool DictionaryGridModel::saveStoreEdit(const Chip& chip, const QString& text, ChangeCompletion completion)
{
    if (!canChange() || validateStoreEdit(chip, text) || !chip.termID)
        return false;
    const std::optional<QString> stored = LearnedTermStore::storableTerm(text);
    if (!stored)
        return false;
    m_actions.edit(*chip.termID, *stored, std::move(completion));
    return true;
}

void DictionaryGridModel::allowAgain(const QString& key, ChangeCompletion completion)
{
    if (canChange() && m_hasCoordinator)
        m_actions.allowAgain(key, std::move(completion));
}

void DictionaryGridModel::clearLearned(ChangeCompletion completion)
{
    if (canChange() && m_hasCoordinator && hasLearned())
        m_actions.clearLearned(std::move(completion));
}
