#pragma once
// Lets the cleanup of a dictation begin while the user is still speaking.
// The owner feeds the growing stable transcript (and, in rewrite mode,
// tentative whole-transcript guesses); the coordinator cuts finished
// sentence blocks off its front and cleans each at once, or runs the whole
// stable text speculatively while no block exists. At release `finalize`
// either assembles an outcome from that work or returns nothing, and the
// owner then cleans the final request the ordinary way. Every early result
// is compared with the final transcript, field and settings; any mismatch
// discards it.
//
// Everything runs on the owner's thread (the main thread): stable text,
// tentative events, finalize and the runs themselves, so state needs no
// lock. Nothing a coordinator starts outlives it: finalize cancels and
// awaits every run it does not use, and an owner that cancels instead
// awaits `shutdown()` before dropping the coordinator.

#include "cleanup/early/PhaseOverlapDecision.h"
#include "cleanup/pipeline/CleanupOutcome.h"
#include "cleanup/pipeline/CleanupPipeline.h"
#include "cleanup/pipeline/CleanupSnapshotIdentity.h"
#include "cleanup/pipeline/LongTextTuning.h"
#include "core/EnumTable.h"
#include "core/async/CancellationToken.h"
#include "core/async/SharedTask.h"
#include "core/shared/LifetimeGuard.h"
#include "core/time/Clock.h"
#include "product/DictationMode.h"
#include "product/TentativeTranscriptEvent.h"

#include <QMetaObject>
#include <QSet>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

class Settings;

class EarlyCleanupCoordinator {
public:
    enum class Kind { block, remainder, speculative };

    // The target field as a run saw it when it started.
    struct Context {
        std::optional<QString> precedingText;
        std::optional<QString> bundleID;
        bool operator==(const Context&) const = default;
    };

    struct TentativeDiagnostics {
        qint64 candidates = 0;
        qint64 started = 0;
        qint64 invalidated = 0;
        qint64 hits = 0;
        qint64 misses = 0;
        qint64 budgetSkipped = 0;
        bool operator==(const TentativeDiagnostics&) const = default;
    };

    // One cleanup run; must end promptly once its token is cancelled.
    using Runner
        = std::function<QCoro::Task<CleanupPipeline::Outcome>(CleanupPipeline::Request, Kind, CancellationToken)>;
    using ContextReader = std::function<Context()>;
    using IdentityReader = std::function<std::optional<CleanupPipeline::SnapshotIdentity>()>;
    using LogSink = std::function<void(const QString&)>;

    static constexpr int maximumBlocks = 6;
    static constexpr qint64 maximumSpeculativeRuns = 2;
    static constexpr qint64 maximumSpeculativeRunsWithTentative = 3;
    static constexpr int speculationCharacterLimit = 1800;
    // How long release waits for blocks that are still running.
    static Clock::Duration releaseBlockWaitLimit();

    struct Setup {
        QUuid generation = QUuid::createUuid();
        DictationMode mode = DictationMode::clean;
        QString rewritePromptOverride;
        const Settings* settings = nullptr; // required
        bool tentativeCleanupEnabled = false;
        ContextReader context; // required
        LogSink log; // empty: the pipeline log
        Clock::Duration blockWaitLimit = releaseBlockWaitLimit();
        IdentityReader identity; // empty: no identity
        Runner runner; // required
        Clock* clock = nullptr; // null: the live clock
    };

    explicit EarlyCleanupCoordinator(Setup setup);
    ~EarlyCleanupCoordinator();
    EarlyCleanupCoordinator(const EarlyCleanupCoordinator&) = delete;
    EarlyCleanupCoordinator& operator=(const EarlyCleanupCoordinator&) = delete;

    static LongTextProcessing::Tuning tuning(Kind kind, LongTextProcessing::Tuning base = {});
    static QString kindName(Kind kind);

    QUuid generation() const { return m_setup.generation; }

    void stableTextArrived(const QString& text);
    void tentativeTranscriptArrived(const TentativeTranscriptEvent& event);
    // The outcome to use for the dictation, or nothing when the owner must
    // clean `request` itself. Never fails; cancelling the awaiting task
    // cancels the coordinator.
    QCoro::Task<std::optional<CleanupPipeline::Outcome>> finalize(CleanupPipeline::Request request,
                                                                  CancellationToken token = {});
    void cancel();
    // Waits until every block dispatched so far has ended.
    QCoro::Task<void> settle();
    // Cancels everything and waits until every run started has ended.
    QCoro::Task<void> shutdown();

    QStringList dispatchedBlocks() const;
    qint64 speculativeRunsStarted() const { return m_speculativeRuns; }
    std::optional<QString> speculatedText() const;
    bool isCancelled() const { return m_cancelled; }
    bool isFinalized() const { return m_finalized; }
    TentativeDiagnostics tentativeDiagnostics() const { return m_tentativeStats; }
    PhaseOverlapDecision finalizeDecision() const { return m_decision; }

private:
    struct Validity;
    struct Work {
        QString raw;
        Context context;
        Async::SharedTask<CleanupPipeline::Outcome> task;
        std::optional<QUuid> tentativeID;
        std::optional<CleanupPipeline::SnapshotIdentity> identity;
        std::shared_ptr<Validity> validity;
    };
    // A run's result as a waiter sees it: nothing when it was given up first.
    struct RunResult {
        std::optional<CleanupPipeline::Outcome> outcome;
        std::exception_ptr error;
    };

    Async::SharedTask<CleanupPipeline::Outcome> start(CleanupPipeline::Request request, Kind kind);
    Work makeWork(QString raw, const Context& context, const std::optional<CleanupPipeline::SnapshotIdentity>& identity,
                  CleanupPipeline::Request request, Kind kind, std::optional<QUuid> tentativeID = std::nullopt);
    static void invalidateAndCancel(Work& work);
    void dropSpeculation();
    bool isOpen() const { return !m_cancelled && !m_diverged && !m_finalized; }
    bool needsNoModel(const QString& text, const Context& context) const;
    CleanupPipeline::Request requestFor(const QString& raw, const Context& context) const;
    void diverge(const QString& reason);
    void dispatchBlock(const QString& block, const Context& context,
                       const std::optional<CleanupPipeline::SnapshotIdentity>& identity);
    void speculate(const QString& text, const Context& context,
                   const std::optional<CleanupPipeline::SnapshotIdentity>& identity);
    void tentativeCandidate(const QUuid& id, const QString& text);
    void tentativeInvalidated(const QUuid& id);
    void tentativeSettingsChanged();
    void tentativeFinished(const Work& run, bool hit, const QString& reason);
    void write(const QString& line) const;

    QCoro::Task<std::optional<CleanupPipeline::Outcome>> finalizeWork(CleanupPipeline::Request request,
                                                                      CancellationToken token);
    QCoro::Task<std::optional<CleanupPipeline::Outcome>> judgeSpeculation(Work run, CleanupPipeline::Request request,
                                                                          bool sameRequest, const Context& context,
                                                                          CancellationToken token);
    QCoro::Task<std::optional<CleanupPipeline::Outcome>> combine(QList<Work> blocks, QString prefix,
                                                                 CleanupPipeline::Request final, Context context,
                                                                 bool sameRequest, CancellationToken token);
    std::optional<CleanupPipeline::Outcome> discard(const QList<Work>& blocks, const QString& reason);
    QCoro::Task<RunResult> result(const Work& run, Clock::Duration deadline);
    QCoro::Task<RunResult> tentativeResult(const Work& run);
    QString joined(const QList<CleanupPipeline::Outcome>& pieces, const QList<Work>& kept,
                   const CleanupPipeline::Request& final) const;
    bool passesIntegrity(const QString& joinedText, const CleanupPipeline::Request& final) const;
    void track(const Async::SharedTask<CleanupPipeline::Outcome>& task);
    QCoro::Task<void> awaitStarted();

    Setup m_setup;
    Clock& m_clock;
    TentativeDiagnostics m_tentativeStats;
    QSet<QUuid> m_seenTentativeIDs;
    QMetaObject::Connection m_settingsObservation;
    QList<Work> m_blocks;
    QString m_dispatchedPrefix;
    std::optional<Work> m_speculation;
    Async::SharedTask<std::optional<CleanupPipeline::Outcome>> m_tail;
    qint64 m_speculativeRuns = 0;
    bool m_cancelled = false;
    bool m_diverged = false;
    bool m_finalized = false;
    PhaseOverlapDecision m_decision;
    // Every run ever started, so none outlives the coordinator.
    QList<Async::SharedTask<CleanupPipeline::Outcome>> m_started;
    LifetimeGuard m_lifetime;
};

struct EarlyCleanupCoordinatorKindRow {
    EarlyCleanupCoordinator::Kind value;
    QStringView raw;
};

template <>
struct EnumTable<EarlyCleanupCoordinator::Kind> {
    static constexpr std::array<EarlyCleanupCoordinatorKindRow, 3> rows{{
        {EarlyCleanupCoordinator::Kind::block, u"block"},
        {EarlyCleanupCoordinator::Kind::remainder, u"remainder"},
        {EarlyCleanupCoordinator::Kind::speculative, u"speculative"},
    }};
};
static_assert(enumRowsInDeclarationOrder<EarlyCleanupCoordinator::Kind>());
