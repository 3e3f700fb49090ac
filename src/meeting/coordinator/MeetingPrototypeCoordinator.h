#pragma once
// The spine of meeting recording: it owns one meeting at a time, from the
// user's choice in the setup window until the transcript window is shown and
// the meeting's folder is sealed. The microphone is recorded by the dictation
// controller (a hands-free recording in meeting-transcript mode); the
// coordinator knows the controller only through the hook functions it
// installs on the controller's seams, and the controller knows nothing of
// streams, taps or windows.
//
// Around that recording it opens one speaker stream per track ("mic" and,
// for a meeting application, "app"), runs the application tap, feeds both
// into the export draft and the streams, waits for the relay results and the
// controller's own microphone transcript, then assembles the result, shows it
// and hands the transcript to the export store.
//
// Main thread only. Every closure handed to the controller, the streams, the
// tap and the windows holds the coordinator weakly and does nothing once it
// is gone.
#include "core/time/Clock.h"
#include "meeting/coordinator/MeetingCoordinatorServices.h"
#include "meeting/export/MeetingExportDetails.h"
#include "meeting/input/MeetingTranscriptTimeline.h"
#include "meeting/relay/MeetingSpeakerSegment.h"
#include "meeting/relay/MeetingSpeakerStream.h"
#include "meeting/transcript/MeetingAudioSource.h"
#include "meeting/transcript/MeetingTranscriptModel.h"
#include "meeting/windows/MeetingWindow.h"
#include "platform/RunningApplication.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class DictationController;
class MeetingAudioInput;
class MeetingExportAudio;
class MeetingExportStore;
class Settings;

class MeetingPrototypeCoordinator final : public QObject {
    Q_OBJECT
public:
    using Track = MeetingTranscriptTimeline::Track<MeetingSpeakerStreaming::Segment>;
    static inline const QString micTrack = QStringLiteral("mic");
    static inline const QString appTrack = QStringLiteral("app");

    // `exportStore` null: the meeting runs without export (UI-test,
    // simulation and mock runs). Installs its hooks on the controller.
    MeetingPrototypeCoordinator(DictationController& controller, Settings& settings, MeetingExportStore* exportStore,
                                MeetingCoordinatorServices services = {});
    ~MeetingPrototypeCoordinator() override;

    // The menu command "Record Meeting Transcript".
    void beginFromMenu();
    // What Start stores, without starting and without touching the chosen application.
    void authorize(const MeetingAudioSource& source, const QString& account, bool speakerLabels);
    bool canShowMeetingDetails() const;
    void showMeetingDetails();
    // The updater must wait: a meeting runs, or a transcript window is open.
    bool protectsPendingWork() const;
    // Called whenever windows or the meeting state change.
    std::function<void()> interactionChanged;

    // A meeting runs from its capture start until its result is assembled.
    bool isRunning() const { return m_meetingID && !m_resultPresented; }
    const std::optional<QUuid>& meetingID() const { return m_meetingID; }
    const MeetingAudioSource& source() const { return m_source; }
    const std::optional<QString>& recordingIssue() const { return m_recordingIssue; }
    const MeetingExportDetails& exportDetails() const { return m_exportDetails; }
    bool hasExportDraft() const { return m_exportAudio != nullptr; }
    bool appCaptureRunning() const { return bool(m_appCaptureStop); }
    // The window of the setup, the sign-in or the recording status.
    MeetingWindow* controlWindow() const { return m_controlWindow; }
    QList<MeetingWindow*> transcriptWindows() const;

signals:
    // A window of the coordinator was made (tests find them here).
    void windowCreated(MeetingWindow* window);

private:
    struct Provider;

    // ---- Hooks and the meeting's course (MeetingPrototypeCoordinator.cpp) ----
    void installHooks();
    bool shortcutWillStart();
    std::function<void(const std::optional<QString>&, double)> start(const QUuid& id);
    void stop(const QUuid& id, bool finish, bool interrupted);
    void finishStop(const QUuid& id, Clock::Duration t0);
    void discard(const QUuid& id);
    void willTerminate();
    bool transcriptDidFinish(const QUuid& id, const QString& text);
    void transcriptDidFail(const QUuid& id);
    void microphoneFrame(const QUuid& id, const QByteArray& pcm, double rate, double start);
    void startApplicationCapture(const QUuid& id);
    void cancelSources();
    MeetingAudioInput* addStream(const QString& track, const QUuid& id);
    void streamFinal(const QString& track, const QUuid& id, MeetingSpeakerStreaming::Stream::Result result);
    void streamInterrupted(const QString& track, const QUuid& id,
                           const std::vector<MeetingSpeakerStreaming::Segment>& segments);
    void appCaptureFailed(const QUuid& id);
    void completeSourceFailure(const QString& track, const QUuid& id);
    void sourceProblem(const QString& track, const QUuid& id);
    std::optional<double> origin(const QString& track);
    bool isCurrent(const QUuid& id) const { return m_meetingID && *m_meetingID == id; }
    void changed();

    // ---- Result and presentation (MeetingPrototypeCoordinatorResult.cpp) ----
    void presentIfComplete();
    void showMicrophonePreview();
    void assembleResult();
    void finishExportTranscript(const QUuid& id, MeetingTranscriptModel* model, const std::optional<QString>& warning);
    MeetingWindow* showResult(MeetingTranscriptModel* model, bool activate);
    void showRecordingStatus(bool activate, bool opensDetails);
    void showFinishing();

    // ---- Setup (MeetingPrototypeCoordinatorSetup.cpp) ----
    void showSetup(const std::optional<QString>& error);
    void showMeetingSignIn();
    void setupStart(const MeetingAudioSource& source, bool tripleTap, bool speakerLabels, const QString& account,
                    const std::vector<RunningApplication>& offered);

    // ---- Windows ----
    MeetingWindow* makeWindow(QWidget* content, const QString& title, QSize size);
    void closeControlWindow();
    void windowClosed(MeetingWindow* window);

    DictationController& m_controller;
    Settings& m_settings;
    MeetingExportStore* m_exportStore;
    // The sign-in window watches the shared account, made only when needed.
    const bool m_watchesSharedAccount;
    MeetingCoordinatorServices m_services;

    std::optional<MeetingAudioSource> m_authorizedSource;
    QString m_authorizedAccount;
    bool m_authorizedSpeakerLabels = false;
    MeetingAudioSource m_source = MeetingAudioSource::microphoneOnly();
    std::optional<RunningApplication> m_chosenApplication;
    std::map<QString, std::shared_ptr<Provider>> m_providers;
    std::map<QString, Track> m_results;
    QSet<QString> m_completed;
    QSet<QString> m_completedWithoutSpeech;
    std::optional<Track> m_partialApp;
    std::optional<QUuid> m_meetingID;
    std::optional<QString> m_micFallback;
    bool m_micFinished = false;
    std::optional<Clock::Duration> m_stoppedAt;
    std::function<bool()> m_appCaptureStop;
    std::shared_ptr<MeetingExportAudio> m_exportAudio;
    MeetingExportDetails m_exportDetails;
    QPointer<MeetingWindow> m_controlWindow;
    QList<MeetingWindow*> m_transcriptWindows;
    QPointer<MeetingTranscriptModel> m_previewModel;
    QPointer<MeetingWindow> m_previewWindow;
    bool m_resultPresented = false;
    std::optional<QString> m_recordingIssue;

    // Every window the coordinator made and that is still open or closing;
    // a closed window is deleted on the next turn of the event loop.
    QList<QPointer<MeetingWindow>> m_windows;
    // Closures hold this weakly.
    std::shared_ptr<MeetingPrototypeCoordinator*> m_self;
};
