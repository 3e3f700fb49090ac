#pragma once
// The words of the personal dictionary as one list: the manual words of the
// settings and the learned and edited terms of the learned-term store, with
// filters, counts, the store's notice, the keys not learned again and the
// inline edit of one learned term. Nothing here writes the store: changes go
// out through `Actions`, which the live model points at the learning
// coordinator. Derived values are computed on every read, so none can be
// stale after a publication.
#include "learning/store/LearnedTermStore.h"
#include "navigation/DictionaryFilter.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CorrectionLearningCoordinator;
class Settings;

class DictionaryListModel final : public QObject {
    Q_OBJECT
public:
    using Filter = DictionaryFilter;
    static inline constexpr Filter allFilters[] = {Filter::all, Filter::manual, Filter::learned};
    static QString rawValue(Filter filter);
    static std::optional<Filter> filter(const QString& rawValue);

    enum class Kind { manual, learned, edited };
    enum class Notice { none, recovered, readOnly, partial };

    struct Row {
        QString id;
        std::optional<QUuid> termID;
        QString term;
        Kind kind = Kind::manual;
        bool editable() const { return kind != Kind::manual; }
        bool operator==(const Row&) const = default;
    };

    struct Counts {
        int all = 0;
        int manual = 0;
        int learned = 0;
        bool operator==(const Counts&) const = default;
    };

    struct Actions {
        std::function<void(const QUuid&)> remove = [](const QUuid&) {};
        std::function<void(const QUuid&, const QString&)> edit = [](const QUuid&, const QString&) {};
        std::function<void()> clearLearned = [] {};
        std::function<void(const QString&)> allowAgain = [](const QString&) {};
    };

    DictionaryListModel(QStringList manualTerms, LearnedTermStore::Snapshot snapshot, Actions actions,
                        bool automaticLearningAvailable, QObject* parent = nullptr);
    // The live model: follows the manual words and the coordinator's store;
    // its actions hold the coordinator weakly.
    DictionaryListModel(Settings& settings, const std::shared_ptr<CorrectionLearningCoordinator>& coordinator,
                        QObject* parent = nullptr);
    static Actions callingCoordinator(const std::weak_ptr<CorrectionLearningCoordinator>& coordinator);

    Filter filter() const { return m_filter; }
    void setFilter(Filter filter);
    const QStringList& manualTerms() const { return m_manualTerms; }
    const LearnedTermStore::Snapshot& snapshot() const { return m_snapshot; }
    std::optional<QUuid> editingID() const { return m_editingID; }
    const QString& editText() const { return m_editText; }
    void setEditText(const QString& text);
    const Actions& actions() const { return m_actions; }
    bool automaticLearningAvailable() const { return m_automaticLearningAvailable; }

    std::vector<Row> rows() const { return rows(m_manualTerms, m_snapshot, m_filter); }
    Counts counts() const { return counts(m_manualTerms, m_snapshot); }
    Notice notice() const { return notice(m_snapshot); }
    QStringList suppressedKeys() const { return suppressedKeys(m_snapshot.suppressed); }
    bool canChange() const { return !m_snapshot.status.isReadOnly(); }
    bool hasLearned() const;
    std::optional<Filter> emptyStateFilter() const;
    std::optional<QString> emptyMessage() const;
    std::optional<QString> emptyLine() const;
    bool canSaveEdit() const { return LearnedTermStore::storableTerm(m_editText).has_value(); }

    static std::vector<Row> rows(const QStringList& manual, const LearnedTermStore::Snapshot& snapshot, Filter filter);
    static Counts counts(const QStringList& manual, const LearnedTermStore::Snapshot& snapshot);
    static Notice notice(const LearnedTermStore::Status& status);
    static Notice notice(const LearnedTermStore::Snapshot& snapshot);
    static bool knowsStoreContents(const LearnedTermStore::Status& status);
    static QStringList suppressedKeys(const std::vector<LearnedTermStore::Suppression>& suppressed);
    static QString filterLabel(Filter filter, const Counts& counts);
    static QString emptyMessage(Filter filter);
    static QString emptyMessage(Filter filter, bool automaticLearningAvailable);

    void update(QStringList manualTerms);
    void update(LearnedTermStore::Snapshot snapshot);
    void beginEdit(const Row& row);
    void cancelEdit();
    void saveEdit();
    void remove(const Row& row);
    void clearLearned();
    void allowAgain(const QString& key);

signals:
    void changed();

private:
    Filter m_filter = Filter::all;
    QStringList m_manualTerms;
    LearnedTermStore::Snapshot m_snapshot;
    std::optional<QUuid> m_editingID;
    QString m_editText;
    Actions m_actions;
    bool m_automaticLearningAvailable = false;
};
