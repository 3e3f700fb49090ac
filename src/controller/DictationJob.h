#pragma once
// One dictation, from the key press that starts it until it has been typed,
// put on a card or dropped. The controller holds the job that records (or was
// started last) as its current job and the jobs released while a newer one
// records as background jobs, so several jobs can be alive at once. Every
// asynchronous step finds "its" job again through the job's generation (see
// JobGuard): a new generation silences every callback made for the old one.
//
// Main thread only. Shared by the controller and its closures through
// std::shared_ptr; closures hold it weakly.
#include "audio/AudioSilenceMonitor.h"
#include "controller/timing/SessionTimings.h"
#include "core/EnumTable.h"
#include "core/async/CancellationSource.h"
#include "insertion/InsertionTarget.h"
#include "product/DictationMode.h"

#include <QMetaObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DictationPhaseTrace;
class DurableSTTSession;
class EarlyCleanupCoordinator;
class STTSession;
class VynDeciding;

class DictationJob : public std::enable_shared_from_this<DictationJob> {
public:
    // The life stage; it only moves forward.
    enum class Stage { idle, recording, finishing, processing, settled };
    static QString rawValue(Stage stage);

    // `trace` absent: a new trace on the system phase clock.
    explicit DictationJob(int sequence, std::shared_ptr<DictationPhaseTrace> trace = {});
    ~DictationJob();
    DictationJob(const DictationJob&) = delete;
    DictationJob& operator=(const DictationJob&) = delete;

    // Place in the order of key presses (the placeholder job has 0).
    const int sequence;
    // Renewed whenever the controller abandons the job's pending callbacks.
    QUuid generation = QUuid::createUuid();
    Stage stage = Stage::idle;
    // The session that receives this job's audio.
    std::shared_ptr<STTSession> session;
    // The same session when it is the durable, archiving one.
    std::shared_ptr<DurableSTTSession> recording;
    // Wall-clock marks of the dictation; key-down is set when the job is made.
    SessionTimings timings;
    // The field captured at key-down, later enriched.
    InsertionTarget target;
    bool targetCapturePending = false;
    bool targetRefreshPending = false;
    DictationMode mode = DictationMode::clean;
    bool meetingTranscript = false;
    QString rewritePromptOverride;
    bool dryRun = false;
    bool countsTowardUsage = true;
    bool translating = false;
    std::optional<QString> translationLanguage;
    // Keep the saved recording for Retry after the job ends.
    bool preserveRecovery = false;
    bool replayingSavedRecording = false;
    // The latest partial transcript shown while recording.
    QString partial;
    std::optional<QString> errorMessage;
    // Cancels the processing of the final transcript; absent before it starts.
    std::shared_ptr<CancellationSource> processingTask;
    // Workspace connections of the release watch.
    std::vector<QMetaObject::Connection> releaseObservers;
    // The user clicked, switched or pressed the trigger again after the press.
    bool userActedSinceCapture = false;
    // Stops the click watch that sets userActedSinceCapture.
    std::function<void()> inputMonitor;
    // Saved from the silence monitor when a newer recording took it over.
    std::optional<AudioSilenceMonitor::SpeechStatistics> speechStatistics;
    // Target processes of the background jobs in flight when this job began.
    QSet<qint32> finishingAppsAtStart;
    std::shared_ptr<EarlyCleanupCoordinator> earlyCleanup;
    std::shared_ptr<VynDeciding> vyn;
    // A later dictation was typed while this one was still finishing.
    bool overtaken = false;
    // The merged manual, edited and learned terms given to cleanup.
    std::optional<QStringList> vocabulary;
    // The edited and learned terms (edited first) read at job start.
    QStringList learnedVocabulary;
    // The phase-timing record, fixed for the job's life.
    const std::shared_ptr<DictationPhaseTrace> trace;

    bool isInFlight() const { return stage == Stage::finishing || stage == Stage::processing; }
    bool acceptsTargetCapture() const { return stage == Stage::recording || isInFlight(); }
    // Finishing while the durable session recovers its transcript after release.
    bool isRecoveringTranscript() const;
    void stopEarlyCleanup();
    // A fresh generation: every callback made for the old one goes quiet.
    void renewGeneration() { generation = QUuid::createUuid(); }
};

struct DictationJobStageRow {
    DictationJob::Stage value;
    QStringView raw;
};

template <>
struct EnumTable<DictationJob::Stage> {
    static constexpr std::array<DictationJobStageRow, 5> rows{{
        {DictationJob::Stage::idle, u"idle"},
        {DictationJob::Stage::recording, u"recording"},
        {DictationJob::Stage::finishing, u"finishing"},
        {DictationJob::Stage::processing, u"processing"},
        {DictationJob::Stage::settled, u"settled"},
    }};
};
static_assert(enumRowsInDeclarationOrder<DictationJob::Stage>());
