// Construction, the controller's hooks and the course of one meeting: its
// start, the two tracks' streams and the application tap, the stop, the
// sources' failures, discard and the application's termination.
#include "meeting/coordinator/MeetingPrototypeCoordinator.h"

#include "account/TalvenoraAccount.h"
#include "account/TalvenoraSession.h"
#include "controller/DictationController.h"
#include "core/log/Log.h"
#include "core/queue/MainQueue.h"
#include "core/time/LiveClock.h"
#include "meeting/coordinator/MeetingExportAudio.h"
#include "meeting/export/MeetingExportStore.h"
#include "meeting/input/MeetingAudioInput.h"
#include "meeting/relay/MeetingRelayAuthorization.h"
#include "meeting/transcript/MeetingTranscriptModel.h"
#include "meeting/windows/MeetingWindow.h"
#include "platform/Pasteboard.h"
#include "platform/Workspace.h"
#include "product/L10n.h"
#include "product/Settings.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>
#include <QTimeZone>

using namespace Qt::StringLiterals;

struct MeetingPrototypeCoordinator::Provider {
    std::shared_ptr<MeetingSpeakerStreaming::Stream> stream;
    std::shared_ptr<MeetingAudioInput> input;
};

namespace {

const QString appUnavailableText = u"Meeting app audio was unavailable. Only microphone audio was recorded."_s;

// Destroys `held` on a later turn of the main loop: the sources report from
// inside their own callbacks, which must not be destroyed while they run.
template <typename T>
void releaseLater(T held)
{
    QTimer::singleShot(0, QCoreApplication::instance(), [held = std::move(held)] {});
}

MeetingCoordinatorServices withLiveDefaults(MeetingCoordinatorServices services)
{
    if (!services.currentAccount) {
        services.currentAccount = [] {
            const TalvenoraAccount& account = TalvenoraAccount::shared();
            return account.signedIn() ? account.email() : QString();
        };
    }
    if (!services.speakerSession)
        services.speakerSession = [](const QString& account) { return MeetingRelayAuthorization::forAccount(account); };
    if (!services.speakerReady) {
        services.speakerReady = [](QString account, CancellationToken cancel) {
            return TalvenoraSession::shared().meetingSpeakerReady(std::move(account), std::move(cancel));
        };
    }
    if (!services.makeCapture)
        services.makeCapture = [] { return std::make_unique<MeetingSystemAudioCapture>(); };
    if (!services.workspace)
        services.workspace = &Workspace::shared();
    if (!services.clock)
        services.clock = &LiveClock::shared();
    if (!services.copyText) {
        services.copyText = [](const QString& text) {
            Pasteboard& clipboard = Pasteboard::general();
            clipboard.clearContents();
            return clipboard.writeItems({PasteboardItem{{u"text/plain;charset=utf-8"_s, text.toUtf8()}}});
        };
    }
    if (!services.revealFolder) {
        // The desktop's opener picks the file manager; the folder is one
        // argument, never passed through a shell.
        services.revealFolder = [](const QString& folder) { QProcess::startDetached(u"xdg-open"_s, {folder}); };
    }
    if (!services.presentWindow) {
        services.presentWindow = [](QWidget* window, bool activate) {
            window->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
            window->show();
            window->raise();
            if (activate)
                window->activateWindow();
        };
    }
    return services;
}

}

MeetingPrototypeCoordinator::MeetingPrototypeCoordinator(DictationController& controller, Settings& settings,
                                                         MeetingExportStore* exportStore,
                                                         MeetingCoordinatorServices services)
    : m_controller(controller)
    , m_settings(settings)
    , m_exportStore(exportStore)
    , m_watchesSharedAccount(!services.currentAccount && !services.account)
    , m_services(withLiveDefaults(std::move(services)))
    , m_self(std::make_shared<MeetingPrototypeCoordinator*>(this))
{
    installHooks();
}

MeetingPrototypeCoordinator::~MeetingPrototypeCoordinator()
{
    m_self.reset();
    ControllerSeams& seams = m_controller.seams();
    seams.meetingShortcutWillStart = nullptr;
    seams.meetingCaptureDidStart = nullptr;
    seams.meetingCaptureDidStop = nullptr;
    seams.meetingCaptureDidDiscard = nullptr;
    seams.meetingCaptureWillTerminate = nullptr;
    seams.meetingTranscriptDidFinish = nullptr;
    seams.meetingTranscriptDidFail = nullptr;
    seams.meetingMicrophoneFrame = nullptr;
    cancelSources();
    for (const QPointer<MeetingWindow>& window : std::as_const(m_windows)) {
        if (window) {
            window->onClosed = nullptr;
            delete window.data();
        }
    }
}

// Each hook holds the coordinator weakly: once it is gone they do nothing.
void MeetingPrototypeCoordinator::installHooks()
{
    const std::weak_ptr<MeetingPrototypeCoordinator*> weak = m_self;
    ControllerSeams& seams = m_controller.seams();
    seams.meetingShortcutWillStart = [weak] {
        const auto self = weak.lock();
        return self && (*self)->shortcutWillStart();
    };
    seams.meetingCaptureDidStart = [weak](const QUuid& id) -> ControllerSeams::MeetingAudioSealed {
        const auto self = weak.lock();
        return self ? (*self)->start(id) : nullptr;
    };
    seams.meetingCaptureDidStop = [weak](const QUuid& id, bool drain, bool interrupted) {
        if (const auto self = weak.lock())
            (*self)->stop(id, drain, interrupted);
    };
    seams.meetingCaptureDidDiscard = [weak](const QUuid& id) {
        if (const auto self = weak.lock())
            (*self)->discard(id);
    };
    seams.meetingCaptureWillTerminate = [weak] {
        if (const auto self = weak.lock())
            (*self)->willTerminate();
    };
    seams.meetingTranscriptDidFinish = [weak](const QUuid& id, const QString& text) {
        const auto self = weak.lock();
        return self && (*self)->transcriptDidFinish(id, text);
    };
    seams.meetingTranscriptDidFail = [weak](const QUuid& id) {
        if (const auto self = weak.lock())
            (*self)->transcriptDidFail(id);
    };
    // Called on the audio capture thread: the coordinator is only reached
    // on the main thread.
    seams.meetingMicrophoneFrame = [weak](const QUuid& id, const QByteArray& pcm, double rate, double start) {
        MainQueue::async([weak, id, pcm, rate, start] {
            if (const auto self = weak.lock())
                (*self)->microphoneFrame(id, pcm, rate, start);
        });
    };
}

void MeetingPrototypeCoordinator::changed()
{
    if (interactionChanged)
        interactionChanged();
}

bool MeetingPrototypeCoordinator::shortcutWillStart()
{
    if (isRunning())
        return false;
    if (m_authorizedSource && m_authorizedAccount == m_services.currentAccount())
        return true;
    m_authorizedSource.reset();
    showSetup(std::nullopt);
    return false;
}

void MeetingPrototypeCoordinator::authorize(const MeetingAudioSource& source, const QString& account,
                                            bool speakerLabels)
{
    m_authorizedSource = source;
    m_authorizedAccount = account;
    m_authorizedSpeakerLabels = speakerLabels;
}

std::function<void(const std::optional<QString>&, double)> MeetingPrototypeCoordinator::start(const QUuid& id)
{
    if (!m_authorizedSource)
        return nullptr;
    cancelSources();
    closeControlWindow();

    m_meetingID = id;
    m_source = *m_authorizedSource;
    // A choice made while signed in serves one meeting; without an account
    // the same choice starts the next triple press directly.
    if (!m_authorizedAccount.isEmpty())
        m_authorizedSource.reset();
    m_completed.clear();
    m_completedWithoutSpeech.clear();
    m_partialApp.reset();
    m_results.clear();
    m_micFallback.reset();
    m_micFinished = false;
    m_stoppedAt.reset();
    m_previewModel = nullptr;
    m_previewWindow = nullptr;
    m_resultPresented = false;
    m_recordingIssue.reset();
    m_exportDetails = {};

    m_exportAudio.reset();
    const bool meetingApp = !m_source.isMicrophoneOnly();
    if (m_exportStore
        && m_exportStore->begin(id, QDateTime::currentDateTime(), QTimeZone::systemTimeZone(),
                                meetingApp ? m_source.app()->name : QString(), meetingApp))
        m_exportAudio = std::make_shared<MeetingExportAudio>(id, *m_exportStore);
    changed();

    if (m_authorizedSpeakerLabels) {
        addStream(micTrack, id);
        if (meetingApp) {
            if (m_chosenApplication)
                startApplicationCapture(id);
            else
                m_recordingIssue = L10n::show(appUnavailableText);
        }
    } else if (meetingApp) {
        m_recordingIssue = L10n::show(appUnavailableText);
    }

    // The status window shows itself, without taking the focus, for the
    // first meeting of a profile (one with saved meetings has seen it) and
    // for every meeting that starts with a problem.
    bool showStatus = false;
    if (!m_settings.meetingRecordingWindowSeen()) {
        m_settings.setMeetingRecordingWindowSeen(true);
        showStatus = !m_exportStore || !m_exportStore->hasSavedMeeting();
    }
    if (showStatus || m_recordingIssue)
        showRecordingStatus(false, false);

    if (!m_exportAudio)
        return nullptr;
    return [audio = m_exportAudio](const std::optional<QString>& file, double rate) {
        audio->sealMicrophone(file, rate);
    };
}

void MeetingPrototypeCoordinator::startApplicationCapture(const QUuid& id)
{
    std::shared_ptr<MeetingSystemAudioCapture> capture = m_services.makeCapture();
    addStream(appTrack, id);
    std::shared_ptr<MeetingAudioInput> input = m_providers.at(appTrack)->input;
    // The frame handler runs on the capture's queue: it touches only the
    // store and the input, both of which take calls from any thread.
    auto onFrame = [store = m_exportStore, audio = m_exportAudio, input](const MeetingCaptureFrame& frame) {
        if (audio && store)
            store->appendAppAudio(audio->id(), frame.pcm16, frame.sampleRate);
        input->append(frame.pcm16, frame.sampleRate, double(frame.firstFrameHostTimeNanos) / 1e9);
    };
    const std::weak_ptr<MeetingPrototypeCoordinator*> weak = m_self;
    auto onFailure = [weak, id](const MeetingCaptureError& error) {
        Log::info(u"Meeting app audio capture ended: "_s + error.logText());
        if (const auto self = weak.lock())
            (*self)->appCaptureFailed(id);
    };
    try {
        const auto selection
            = MeetingCaptureSelection::make(m_chosenApplication, qint32(QCoreApplication::applicationPid()));
        capture->start(selection, std::move(onFrame), std::move(onFailure));
    } catch (const MeetingCaptureError& error) {
        Log::info(u"Meeting app audio capture could not start: "_s + error.logText());
        releaseLater(std::move(capture));
        appCaptureFailed(id);
        return;
    }
    m_appCaptureStop = [capture] {
        const std::optional<MeetingCaptureError> error = capture->stop();
        if (error)
            Log::info(u"Meeting app audio capture stopped: "_s + error->logText());
        return !error;
    };
}

MeetingAudioInput* MeetingPrototypeCoordinator::addStream(const QString& track, const QUuid& id)
{
    using MeetingSpeakerStreaming::Segment;
    using MeetingSpeakerStreaming::Stream;
    const std::weak_ptr<MeetingPrototypeCoordinator*> weak = m_self;
    auto stream = std::make_shared<Stream>(
        track, m_services.speakerSession(m_authorizedAccount),
        [weak, id, track](Stream::Result result) {
            if (const auto self = weak.lock())
                (*self)->streamFinal(track, id, std::move(result));
        },
        [weak, id, track](std::vector<Segment> segments) {
            if (const auto self = weak.lock())
                (*self)->streamInterrupted(track, id, segments);
        },
        m_services.socketFactory, m_services.clock);
    auto input = std::make_shared<MeetingAudioInput>(stream, [weak, id, track] {
        if (const auto self = weak.lock())
            (*self)->sourceProblem(track, id);
    });
    m_providers[track] = std::make_shared<Provider>(Provider{.stream = stream, .input = input});
    stream->start();
    return input.get();
}

void MeetingPrototypeCoordinator::cancelSources()
{
    if (m_appCaptureStop) {
        auto stopCapture = std::move(m_appCaptureStop);
        m_appCaptureStop = nullptr;
        (void)stopCapture();
        releaseLater(std::move(stopCapture));
    }
    for (const auto& [track, provider] : m_providers)
        provider->input->cancel();
    if (!m_providers.empty())
        releaseLater(std::exchange(m_providers, {}));
}

void MeetingPrototypeCoordinator::microphoneFrame(const QUuid& id, const QByteArray& pcm, double rate, double start)
{
    if (!isCurrent(id) || m_stoppedAt)
        return;
    if (const auto found = m_providers.find(micTrack); found != m_providers.end())
        found->second->input->append(pcm, rate, start);
}

void MeetingPrototypeCoordinator::stop(const QUuid& id, bool finish, bool interrupted)
{
    if (!isCurrent(id))
        return;
    if (!finish) {
        cancelSources();
        if (m_exportAudio)
            m_exportAudio->markAppComplete(false);
        m_exportAudio.reset();
        m_meetingID.reset();
        closeControlWindow();
        changed();
        return;
    }
    const Clock::Duration t0 = m_services.clock->uptime();
    if (m_exportAudio && m_exportStore)
        m_exportStore->setDetails(id, m_exportDetails);
    std::optional<bool> stoppedCleanly;
    if (m_appCaptureStop) {
        auto stopCapture = std::move(m_appCaptureStop);
        m_appCaptureStop = nullptr;
        stoppedCleanly = stopCapture();
        releaseLater(std::move(stopCapture));
    }
    if (m_exportAudio)
        m_exportAudio->markAppComplete(stoppedCleanly ? *stoppedCleanly && !interrupted : false);
    if ((!stoppedCleanly && interrupted) || (stoppedCleanly && (!*stoppedCleanly || interrupted)))
        sourceProblem(appTrack, id);
    // The rest runs after the controller's own stop has returned.
    const std::weak_ptr<MeetingPrototypeCoordinator*> weak = m_self;
    MainQueue::async([weak, id, t0] {
        if (const auto self = weak.lock())
            (*self)->finishStop(id, t0);
    });
}

void MeetingPrototypeCoordinator::finishStop(const QUuid& id, Clock::Duration t0)
{
    if (!isCurrent(id) || m_stoppedAt)
        return;
    m_stoppedAt = t0;
    showFinishing();
    for (const auto& [track, provider] : m_providers)
        provider->input->finish();
    presentIfComplete();
}

std::optional<double> MeetingPrototypeCoordinator::origin(const QString& track)
{
    const auto found = m_providers.find(track);
    if (found == m_providers.end())
        return std::nullopt;
    return found->second->input->origin();
}

void MeetingPrototypeCoordinator::streamFinal(const QString& track, const QUuid& id,
                                              MeetingSpeakerStreaming::Stream::Result result)
{
    if (!isCurrent(id))
        return;
    if (!result.succeeded()) {
        completeSourceFailure(track, id);
        return;
    }
    if (m_completed.contains(track))
        return;
    const std::optional<double> start = origin(track);
    if (start && !result.segments.empty()) {
        m_results[track] = Track{.origin = *start, .segments = std::move(result.segments)};
    } else if (result.segments.empty()) {
        m_completedWithoutSpeech.insert(track);
        if (track == appTrack)
            m_recordingIssue = L10n::show(u"No speech was recognized from the meeting app."_s);
    }
    m_completed.insert(track);
    presentIfComplete();
}

void MeetingPrototypeCoordinator::streamInterrupted(const QString& track, const QUuid& id,
                                                    const std::vector<MeetingSpeakerStreaming::Segment>& segments)
{
    if (track != appTrack || !isCurrent(id))
        return;
    if (const std::optional<double> start = origin(track))
        m_partialApp = Track{.origin = *start, .segments = segments};
}

void MeetingPrototypeCoordinator::completeSourceFailure(const QString& track, const QUuid& id)
{
    if (!isCurrent(id) || m_completed.contains(track))
        return;
    m_completed.insert(track);
    QString message;
    if (track == appTrack) {
        message = u"Meeting app audio could not be transcribed. Check the audio permission or choose the app again."_s;
        // With a draft the tap keeps recording app.wav.
        if (!m_exportAudio && m_appCaptureStop) {
            auto stopCapture = std::exchange(m_appCaptureStop, nullptr);
            (void)stopCapture();
            releaseLater(std::move(stopCapture));
        }
    } else {
        message = u"Speaker labels for microphone audio are unavailable."_s;
    }
    m_recordingIssue = L10n::show(message);
    if (!m_stoppedAt)
        showRecordingStatus(false, false);
    presentIfComplete();
}

void MeetingPrototypeCoordinator::sourceProblem(const QString& track, const QUuid& id)
{
    if (!isCurrent(id) || m_completed.contains(track))
        return;
    const auto found = m_providers.find(track);
    if (found == m_providers.end())
        return;
    if (track == appTrack && !m_exportAudio && m_appCaptureStop) {
        auto stopCapture = std::exchange(m_appCaptureStop, nullptr);
        (void)stopCapture();
        releaseLater(std::move(stopCapture));
    }
    found->second->input->interrupt();
}

void MeetingPrototypeCoordinator::appCaptureFailed(const QUuid& id)
{
    if (!isCurrent(id))
        return;
    // The capture reported from inside itself: forget it, stop nothing.
    if (m_appCaptureStop)
        releaseLater(std::exchange(m_appCaptureStop, nullptr));
    if (m_completed.contains(appTrack) && !m_stoppedAt && (m_controlWindow || m_recordingIssue))
        showRecordingStatus(false, false);
    sourceProblem(appTrack, id);
}

bool MeetingPrototypeCoordinator::transcriptDidFinish(const QUuid& id, const QString& text)
{
    if (!isCurrent(id))
        return false;
    m_micFallback = text;
    m_micFinished = true;
    presentIfComplete();
    return true;
}

void MeetingPrototypeCoordinator::transcriptDidFail(const QUuid& id)
{
    if (!isCurrent(id))
        return;
    m_micFinished = true;
    presentIfComplete();
}

void MeetingPrototypeCoordinator::discard(const QUuid& id)
{
    if (!isCurrent(id))
        return;
    if (m_exportStore)
        m_exportStore->discard(id);
    m_exportAudio.reset();
}

// The application quits mid-meeting: what the microphone gave so far is
// written with a closing warning. These two sentences stay in English: the
// interface language may not be at hand any more.
void MeetingPrototypeCoordinator::willTerminate()
{
    if (!m_meetingID || !m_exportAudio)
        return;
    if (m_exportStore)
        m_exportStore->setDetails(*m_meetingID, m_exportDetails);
    QStringList lines;
    if (m_recordingIssue)
        lines.append(*m_recordingIssue);
    lines.append(m_micFallback
                     ? u"Quive closed before processing finished. Only the microphone transcript is available."_s
                     : u"Quive closed before the transcript was ready."_s);
    if (m_exportStore)
        m_exportStore->finishTranscript(*m_meetingID, m_micFallback, {}, lines.join(u"\n\n"_s), m_micFallback);
}

bool MeetingPrototypeCoordinator::protectsPendingWork() const
{
    return isRunning() || !m_transcriptWindows.isEmpty();
}

QList<MeetingWindow*> MeetingPrototypeCoordinator::transcriptWindows() const
{
    return m_transcriptWindows;
}

MeetingWindow* MeetingPrototypeCoordinator::makeWindow(QWidget* content, const QString& title, QSize size)
{
    auto* window = new MeetingWindow(title, size, content);
    const std::weak_ptr<MeetingPrototypeCoordinator*> weak = m_self;
    window->onClosed = [weak](MeetingWindow* closed) {
        if (const auto self = weak.lock())
            (*self)->windowClosed(closed);
    };
    window->centre();
    m_windows.append(window);
    emit windowCreated(window);
    return window;
}

void MeetingPrototypeCoordinator::closeControlWindow()
{
    if (!m_controlWindow)
        return;
    MeetingWindow* window = m_controlWindow;
    window->endSheet();
    window->close();
    windowClosed(window);
}

void MeetingPrototypeCoordinator::windowClosed(MeetingWindow* window)
{
    if (!m_windows.contains(window))
        return;
    m_windows.removeAll(window);
    if (window == m_controlWindow)
        m_controlWindow = nullptr;
    if (window == m_previewWindow) {
        m_previewWindow = nullptr;
        // The preview's model may still become the final result.
        if (m_previewModel && m_previewModel->parent() == window)
            m_previewModel->setParent(this);
    }
    m_transcriptWindows.removeAll(window);
    window->onClosed = nullptr;
    window->hide();
    window->deleteLater();
    changed();
}
