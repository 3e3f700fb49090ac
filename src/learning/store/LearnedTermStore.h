#pragma once
// The personal dictionary's file: terms learned from the user's corrections,
// spellings the user chose, and the keys that must not be learned again.
//
// The load and every change run one at a time on the store's executor (its
// own serial queue, "TalvenoraQuive.learned-terms"); each change works on a
// copy, writes the whole file, and only then replaces the state and
// publishes it on the main thread. Outcomes are values handed to an optional
// completion on the main thread; nothing is thrown. A file the store cannot
// trust makes it read-only for its life and is never touched; an unusable
// one is moved aside and the store starts empty. The path guard keeps every
// store but the application's own away from the user's real data folder.
#include "core/EnumTable.h"
#include "learning/store/LearnedStoreExecutor.h"
#include "learning/store/LearnedStoreFileSystem.h"
#include "learning/vocabulary/LearnedVocabulary.h"

#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class LearnedTermStore final : public QObject, public std::enable_shared_from_this<LearnedTermStore> {
    Q_OBJECT
    Q_PROPERTY(LearnedTermStore::Snapshot snapshot READ snapshot NOTIFY snapshotChanged)

public:
    enum class Provenance { learned, edited };
    enum class SuppressionReason { removed, undone, cleared, edited };

    struct Term {
        QUuid id;
        QString term;
        Provenance provenance = Provenance::learned;
        QString created; // yyyy-MM-dd
        QString updated;
        bool operator==(const Term&) const = default;
    };

    struct Suppression {
        QString key;
        SuppressionReason reason = SuppressionReason::removed;
        QString date;
        bool operator==(const Suppression&) const = default;
    };

    struct Status {
        enum class Kind { readOnly, loading, ok, recoveredFromMalformed } kind = Kind::loading;
        QString reason; // readOnly: "unreadable", "malformed-entries" or "recovery-failed"
        bool isReadOnly() const { return kind == Kind::readOnly; }
        bool operator==(const Status& other) const
        {
            return kind == other.kind && (kind != Kind::readOnly || reason == other.reason);
        }
    };

    struct Snapshot {
        std::vector<Term> terms;
        std::vector<Suppression> suppressed;
        Status status;
        LearnedVocabulary vocabulary() const;
        bool operator==(const Snapshot&) const = default;
    };

    // The gates a commit consults on the executor.
    struct CommitContext {
        std::function<bool()> authorityValid;
        std::function<bool()> enabled;
        std::function<QSet<QString>()> manualKeys;
        std::function<bool()> linearize = [] { return true; }; // still current at the instant of writing
        std::function<bool()> durableIdentity = [] { return true; };
    };

    struct CommitOutcome {
        enum class Kind { created, duplicate, suppressed, manual, disabled, stale, capacity, readOnly, saveFailed };
        Kind kind = Kind::saveFailed;
        QUuid id; // created
        QString slug() const;
        bool operator==(const CommitOutcome& other) const
        {
            return kind == other.kind && (kind != Kind::created || id == other.id);
        }
    };

    enum class ChangeOutcome { done, notFound, stale, invalid, duplicate, readOnly, saveFailed, unchanged };
    static QString slug(ChangeOutcome outcome);

    using CommitCompletion = std::function<void(CommitOutcome)>;
    using ChangeCompletion = std::function<void(ChangeOutcome)>;

    struct Options {
        bool allowProductionPath = false;
        LearnedStoreFileSystem fileSystem = LearnedStoreFileSystem::live();
        std::shared_ptr<LearnedStoreExecutor> executor; // default: a new SerialStoreExecutor
        std::function<void(std::function<void()>)> publishOnMain; // default: the main queue
        std::function<QString()> today = &LearnedTermStore::calendarDay;
        std::function<QString()> stamp = &LearnedTermStore::malformedStamp;
        std::function<void(const QString&)> log; // default: Log::info
    };

    static inline const QString schema = QStringLiteral("talvenora-quive-learned-terms");
    static constexpr int version = 1;
    static constexpr int capacity = 100;
    static inline const QString malformedPrefix = QStringLiteral("learned-terms.malformed-");
    static constexpr int linkLimit = 40;

    // A store on `path`, its load handed to the executor; nothing when the
    // path guard refuses the location (then nothing was read or written).
    static std::shared_ptr<LearnedTermStore> make(const QString& path, Options options);
    static std::shared_ptr<LearnedTermStore> make(const QString& path);
    ~LearnedTermStore() override;

    // The application's store, on the production file; nothing when the
    // guard refuses it ("Correction learning: store outcome=path-refused").
    static std::shared_ptr<LearnedTermStore> shared();
    static void resetForTests();

    const QString& path() const { return m_path; }
    // The published copy (main thread); snapshotChanged follows each new one.
    const Snapshot& snapshot() const { return m_snapshot; }
    // The authoritative state, from any thread.
    Snapshot current() const;
    bool isReadOnly() const;
    LearnedVocabulary vocabulary() const;

    void commitLearned(const QString& term, CommitContext context, CommitCompletion completion = {});
    void remove(const QUuid& id, SuppressionReason reason, ChangeCompletion completion = {});
    void forget(const QUuid& id, ChangeCompletion completion = {});
    void revertSessionTerm(const QUuid& id, std::function<bool()> authorityValid, ChangeCompletion completion = {});
    void edit(const QUuid& id, const QString& spelling, ChangeCompletion completion = {});
    void clearLearned(ChangeCompletion completion = {});
    void allowAgain(const QString& key, ChangeCompletion completion = {});
    // Waits until the work handed over before it has run. Throws
    // std::logic_error when called from that work (it would wait forever).
    void flush();

    // The file's bytes for a snapshot (sorted keys, pretty form).
    static std::optional<QByteArray> encode(const Snapshot& snapshot);
    static bool isStorableSpelling(const QString& text);
    static bool isRefusedScalar(char32_t scalar);
    static std::optional<QString> storableTerm(const QString& text);
    static QString suppressionKey(const QString& term);
    static bool suppressionBlocks(const Suppression& suppression, const QString& key);
    static bool isDisplayableSuppressionKey(const QString& key);
    static QString calendarDay();
    static QString malformedStamp();

    // The path guard.
    static QString productionPath();
    static QString realSupportFolder();
    // The physical absolute path, links followed (at most 40), missing
    // trailing components taken literally; nothing when it cannot be known.
    static std::optional<QString> resolved(const QString& path);
    static std::optional<QString> approvedPath(const QString& path, bool allowProductionPath);
    static bool acceptsPath(const QString& path, bool allowProductionPath);

signals:
    void snapshotChanged();

private:
    LearnedTermStore(QString path, Options options);

    template <typename Outcome>
    void enqueue(std::function<Outcome(LearnedTermStore&)> work, std::function<void(Outcome)> completion);
    void load();
    bool preserveMalformed();
    void setState(Snapshot state);
    LearnedStoreFileSystem::StagedWriteResult persistLinearized(const Snapshot& snapshot,
                                                                const std::function<bool()>& identity,
                                                                const std::function<bool()>& linearize);
    ChangeOutcome save(const Snapshot& changed);
    CommitOutcome evaluateCommit(const QString& term, const CommitContext& context);

    QString m_path;
    Snapshot m_snapshot;
    Options m_options;
    mutable QMutex m_stateLock;
    Snapshot m_state;
};

Q_DECLARE_METATYPE(LearnedTermStore::Snapshot)

struct LearnedTermSuppressionReasonRow {
    LearnedTermStore::SuppressionReason value;
    QStringView raw;
};

template <>
struct EnumTable<LearnedTermStore::SuppressionReason> {
    static constexpr std::array<LearnedTermSuppressionReasonRow, 4> rows{{
        {LearnedTermStore::SuppressionReason::removed, u"removed"},
        {LearnedTermStore::SuppressionReason::undone, u"undone"},
        {LearnedTermStore::SuppressionReason::cleared, u"cleared"},
        {LearnedTermStore::SuppressionReason::edited, u"edited"},
    }};
};
static_assert(enumRowsInDeclarationOrder<LearnedTermStore::SuppressionReason>());

struct LearnedTermCommitOutcomeRow {
    LearnedTermStore::CommitOutcome::Kind value;
    QStringView raw;
};

template <>
struct EnumTable<LearnedTermStore::CommitOutcome::Kind> {
    static constexpr std::array<LearnedTermCommitOutcomeRow, 9> rows{{
        {LearnedTermStore::CommitOutcome::Kind::created, u"created"},
        {LearnedTermStore::CommitOutcome::Kind::duplicate, u"duplicate"},
        {LearnedTermStore::CommitOutcome::Kind::suppressed, u"suppressed"},
        {LearnedTermStore::CommitOutcome::Kind::manual, u"manual"},
        {LearnedTermStore::CommitOutcome::Kind::disabled, u"disabled"},
        {LearnedTermStore::CommitOutcome::Kind::stale, u"stale"},
        {LearnedTermStore::CommitOutcome::Kind::capacity, u"capacity"},
        {LearnedTermStore::CommitOutcome::Kind::readOnly, u"read-only"},
        {LearnedTermStore::CommitOutcome::Kind::saveFailed, u"save-failed"},
    }};
};
static_assert(enumRowsInDeclarationOrder<LearnedTermStore::CommitOutcome::Kind>());

struct LearnedTermChangeOutcomeRow {
    LearnedTermStore::ChangeOutcome value;
    QStringView raw;
};

template <>
struct EnumTable<LearnedTermStore::ChangeOutcome> {
    static constexpr std::array<LearnedTermChangeOutcomeRow, 8> rows{{
        {LearnedTermStore::ChangeOutcome::done, u"done"},
        {LearnedTermStore::ChangeOutcome::notFound, u"not-found"},
        {LearnedTermStore::ChangeOutcome::stale, u"stale"},
        {LearnedTermStore::ChangeOutcome::invalid, u"invalid"},
        {LearnedTermStore::ChangeOutcome::duplicate, u"duplicate"},
        {LearnedTermStore::ChangeOutcome::readOnly, u"read-only"},
        {LearnedTermStore::ChangeOutcome::saveFailed, u"save-failed"},
        {LearnedTermStore::ChangeOutcome::unchanged, u"unchanged"},
    }};
};
static_assert(enumRowsInDeclarationOrder<LearnedTermStore::ChangeOutcome>());
