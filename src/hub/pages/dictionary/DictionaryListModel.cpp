#include "hub/pages/dictionary/DictionaryListModel.h"

#include "learning/coordinator/CorrectionLearningCoordinator.h"
#include "learning/vocabulary/EffectiveVocabulary.h"
#include "product/Settings.h"

#include <QSet>

namespace {
QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}
}

QString DictionaryListModel::rawValue(Filter filter)
{
    return ::rawValue(filter);
}

std::optional<DictionaryListModel::Filter> DictionaryListModel::filter(const QString& raw)
{
    return ::fromRaw<Filter>(raw);
}

DictionaryListModel::DictionaryListModel(QStringList manualTerms, LearnedTermStore::Snapshot snapshot, Actions actions,
                                         bool automaticLearningAvailable, QObject* parent)
    : QObject(parent)
    , m_manualTerms(std::move(manualTerms))
    , m_snapshot(std::move(snapshot))
    , m_actions(std::move(actions))
    , m_automaticLearningAvailable(automaticLearningAvailable)
{
}

DictionaryListModel::DictionaryListModel(Settings& settings,
                                         const std::shared_ptr<CorrectionLearningCoordinator>& coordinator,
                                         QObject* parent)
    : DictionaryListModel(
        EffectiveVocabulary::manualTerms(settings.dictionaryText()),
        coordinator && coordinator->store() ? coordinator->store()->snapshot() : LearnedTermStore::Snapshot{},
        callingCoordinator(coordinator), coordinator && coordinator->automaticLearningAvailable(), parent)
{
    connect(&settings, &Settings::dictionaryTextChanged, this,
            [this](const QString& text) { update(EffectiveVocabulary::manualTerms(text)); });
    if (coordinator && coordinator->store()) {
        LearnedTermStore* store = coordinator->store().get();
        connect(store, &LearnedTermStore::snapshotChanged, this, [this, store] { update(store->snapshot()); });
    }
}

DictionaryListModel::Actions
DictionaryListModel::callingCoordinator(const std::weak_ptr<CorrectionLearningCoordinator>& coordinator)
{
    return {
        .remove =
            [coordinator](const QUuid& id) {
                if (auto live = coordinator.lock())
                    live->remove(id, LearnedTermStore::SuppressionReason::removed);
            },
        .edit =
            [coordinator](const QUuid& id, const QString& text) {
                if (auto live = coordinator.lock())
                    live->edit(id, text);
            },
        .clearLearned =
            [coordinator] {
                if (auto live = coordinator.lock())
                    live->clearLearned();
            },
        .allowAgain =
            [coordinator](const QString& key) {
                if (auto live = coordinator.lock())
                    live->allowAgain(key);
            },
    };
}

void DictionaryListModel::setFilter(Filter filter)
{
    if (m_filter == filter)
        return;
    m_filter = filter;
    emit changed();
}

void DictionaryListModel::setEditText(const QString& text)
{
    if (m_editText == text)
        return;
    m_editText = text;
    emit changed();
}

bool DictionaryListModel::hasLearned() const
{
    return std::any_of(m_snapshot.terms.begin(), m_snapshot.terms.end(), [](const LearnedTermStore::Term& term) {
        return term.provenance == LearnedTermStore::Provenance::learned;
    });
}

std::optional<DictionaryListModel::Filter> DictionaryListModel::emptyStateFilter() const
{
    if (rows().empty() && knowsStoreContents(m_snapshot.status))
        return m_filter;
    return std::nullopt;
}

std::optional<QString> DictionaryListModel::emptyMessage() const
{
    if (const auto filter = emptyStateFilter())
        return emptyMessage(*filter);
    return std::nullopt;
}

std::optional<QString> DictionaryListModel::emptyLine() const
{
    if (const auto filter = emptyStateFilter())
        return emptyMessage(*filter, m_automaticLearningAvailable);
    return std::nullopt;
}

std::vector<DictionaryListModel::Row>
DictionaryListModel::rows(const QStringList& manual, const LearnedTermStore::Snapshot& snapshot, Filter filter)
{
    std::vector<Row> manualRows;
    for (qsizetype index = 0; index < manual.size(); ++index)
        manualRows.push_back({.id = QStringLiteral("manual-%1").arg(index),
                              .termID = std::nullopt,
                              .term = manual[index],
                              .kind = Kind::manual});
    std::vector<Row> edited;
    std::vector<Row> learned;
    for (const LearnedTermStore::Term& term : snapshot.terms) {
        const bool isEdited = term.provenance == LearnedTermStore::Provenance::edited;
        (isEdited ? edited : learned)
            .push_back({.id = idText(term.id),
                        .termID = term.id,
                        .term = term.term,
                        .kind = isEdited ? Kind::edited : Kind::learned});
    }
    std::vector<Row> result;
    if (filter != Filter::learned) {
        result.insert(result.end(), manualRows.begin(), manualRows.end());
        result.insert(result.end(), edited.begin(), edited.end());
    }
    if (filter != Filter::manual)
        result.insert(result.end(), learned.begin(), learned.end());
    return result;
}

DictionaryListModel::Counts DictionaryListModel::counts(const QStringList& manual,
                                                        const LearnedTermStore::Snapshot& snapshot)
{
    const int learned = int(std::count_if(snapshot.terms.begin(), snapshot.terms.end(), [](const auto& term) {
        return term.provenance == LearnedTermStore::Provenance::learned;
    }));
    const int edited = int(snapshot.terms.size()) - learned;
    const int words = int(manual.size());
    return {.all = words + edited + learned, .manual = words + edited, .learned = learned};
}

DictionaryListModel::Notice DictionaryListModel::notice(const LearnedTermStore::Status& status)
{
    switch (status.kind) {
    case LearnedTermStore::Status::Kind::loading:
    case LearnedTermStore::Status::Kind::ok:
        return Notice::none;
    case LearnedTermStore::Status::Kind::recoveredFromMalformed:
        return Notice::recovered;
    case LearnedTermStore::Status::Kind::readOnly:
        return Notice::readOnly;
    }
    return Notice::none;
}

DictionaryListModel::Notice DictionaryListModel::notice(const LearnedTermStore::Snapshot& snapshot)
{
    if (snapshot.status.isReadOnly() && snapshot.status.reason == QStringLiteral("malformed-entries")
        && !snapshot.terms.empty())
        return Notice::partial;
    return notice(snapshot.status);
}

bool DictionaryListModel::knowsStoreContents(const LearnedTermStore::Status& status)
{
    return status.kind == LearnedTermStore::Status::Kind::ok
        || status.kind == LearnedTermStore::Status::Kind::recoveredFromMalformed;
}

QStringList DictionaryListModel::suppressedKeys(const std::vector<LearnedTermStore::Suppression>& suppressed)
{
    QStringList keys;
    QSet<QString> seen;
    for (const LearnedTermStore::Suppression& suppression : suppressed) {
        const QString key = LearnedTermStore::suppressionKey(suppression.key);
        if (!LearnedTermStore::isDisplayableSuppressionKey(key) || seen.contains(key))
            continue;
        seen.insert(key);
        keys.append(key);
    }
    return keys;
}

QString DictionaryListModel::filterLabel(Filter filter, const Counts& counts)
{
    switch (filter) {
    case Filter::all:
        return QStringLiteral("All (%1)").arg(counts.all);
    case Filter::manual:
        return QStringLiteral("Manually added (%1)").arg(counts.manual);
    case Filter::learned:
        return QStringLiteral("Auto-added (%1)").arg(counts.learned);
    }
    return {};
}

QString DictionaryListModel::emptyMessage(Filter filter)
{
    return emptyMessage(filter, true);
}

QString DictionaryListModel::emptyMessage(Filter filter, bool automaticLearningAvailable)
{
    switch (filter) {
    case Filter::all:
        return QStringLiteral("No words yet.");
    case Filter::manual:
        return QStringLiteral("No manually added words yet.");
    case Filter::learned:
        return automaticLearningAvailable ? QStringLiteral("No auto-added words yet.")
                                          : QStringLiteral("No auto-added words.");
    }
    return {};
}

void DictionaryListModel::update(QStringList manualTerms)
{
    m_manualTerms = std::move(manualTerms);
    emit changed();
}

void DictionaryListModel::update(LearnedTermStore::Snapshot snapshot)
{
    m_snapshot = std::move(snapshot);
    emit changed();
}

void DictionaryListModel::beginEdit(const Row& row)
{
    if (!canChange() || row.kind == Kind::manual || !row.termID)
        return;
    m_editingID = row.termID;
    m_editText = row.term;
    emit changed();
}

void DictionaryListModel::cancelEdit()
{
    m_editingID.reset();
    m_editText.clear();
    emit changed();
}

void DictionaryListModel::saveEdit()
{
    if (!canChange() || !m_editingID)
        return;
    const QString trimmed = m_editText.trimmed();
    if (!LearnedTermStore::storableTerm(trimmed))
        return;
    const QUuid id = *m_editingID;
    cancelEdit();
    m_actions.edit(id, trimmed);
}

void DictionaryListModel::remove(const Row& row)
{
    if (!canChange() || row.kind == Kind::manual || !row.termID)
        return;
    if (m_editingID == row.termID)
        cancelEdit();
    m_actions.remove(*row.termID);
}

void DictionaryListModel::clearLearned()
{
    if (canChange())
        m_actions.clearLearned();
}

void DictionaryListModel::allowAgain(const QString& key)
{
    if (canChange())
        m_actions.allowAgain(key);
}
