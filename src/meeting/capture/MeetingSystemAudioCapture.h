#pragma once
// Captures the audio the chosen meeting application plays (the other
// participants) while a meeting is recorded. It finds the application's
// playback stream on the sound server (for Google Chrome also one of its
// helper processes'), monitors that one stream through the platform's
// ApplicationAudioTap, checks it delivers mono 32-bit float, converts every
// block to 16-bit samples and hands it on as a MeetingCaptureFrame, stamped
// with the uptime of its first sample. The meeting coordinator makes one per
// meeting and reports failures with its own message.
//
// A running session ends through `stop()` or its first failure: the
// application quitting (watched through the workspace), the stream changing
// its format or going away, a block of the wrong shape, a consumer 8 blocks
// behind, or no audio within 8 seconds of the start. The failure reaches
// `onFailure` once, on the main thread; `stop()` afterwards returns nil.
// Main thread only; frames arrive on the capture's own queue.
#include "core/time/TimerHandle.h"
#include "meeting/capture/MeetingCaptureError.h"
#include "meeting/capture/MeetingCaptureFrame.h"
#include "meeting/capture/MeetingCaptureSelection.h"
#include "platform/ApplicationAudioTap.h"

#include <QUuid>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Clock;
class QObject;
class Workspace;

class MeetingSystemAudioCapture {
public:
    using Selection = MeetingCaptureSelection;
    using Frame = MeetingCaptureFrame;
    using CaptureError = MeetingCaptureError;
    using TapFactory = std::function<std::unique_ptr<ApplicationAudioTap>()>;

    static constexpr std::chrono::seconds noAudioDeadline{8};
    // The capture's name in the sound server's list of recordings while it runs.
    static inline const QString inputName = QStringLiteral("Talvenora Quive Meeting Input");

    // The live workspace, clock and sound server unless given.
    MeetingSystemAudioCapture();
    MeetingSystemAudioCapture(Workspace& workspace, Clock& clock, TapFactory makeTap);
    // Ends a running session quietly.
    ~MeetingSystemAudioCapture();
    MeetingSystemAudioCapture(const MeetingSystemAudioCapture&) = delete;
    MeetingSystemAudioCapture& operator=(const MeetingSystemAudioCapture&) = delete;

    // Throws CaptureError; on return the monitor runs. `onFrame` runs on the
    // capture's queue and must never wait for the main thread; `onFailure`
    // on the main thread, at most once per session.
    void start(const Selection& selection, std::function<void(const Frame&)> onFrame,
               std::function<void(const CaptureError&)> onFailure);
    // Ends the capture: nothing for a clean end, else why it was not clean.
    std::optional<CaptureError> stop();
    bool isRunning() const { return m_active != nullptr; }

    // Whether a process is one of the chosen Chrome's helpers: a child of the
    // chosen process running an executable inside the chosen Chrome's folder
    // (a sibling folder whose name merely begins the same does not count).
    static bool ownsChromeHelper(qint32 parentPID, const QString& executable, qint32 selectedPID,
                                 const QString& selectedBundlePath);
    // The playback stream to monitor: one of the chosen process's own or,
    // for Chrome, of its helpers'; a playing stream before a paused one, the
    // newest first. Absent when there is none.
    static std::optional<uint32_t> chooseStream(const std::vector<ApplicationAudioTap::PlaybackStream>& streams,
                                                const Selection& selection, qint32 ownProcess);
    // A monitored stream the capture can take: mono 32-bit little-endian
    // float at a finite rate of 8,000 to 192,000 Hz.
    static bool isUsableFormat(const ApplicationAudioTap::Format& format);

private:
    struct Session;

    void prepare(Session& session, std::function<void(const Frame&)> onFrame);
    std::function<void(const CaptureError&)> failureHandler(Session& session,
                                                            std::function<void(const CaptureError&)> onFailure);
    void checkDeadline(const QUuid& generation);

    Workspace& m_workspace;
    Clock& m_clock;
    TapFactory m_makeTap;
    std::shared_ptr<Session> m_active;
    TimerHandle m_deadline;
    std::unique_ptr<QObject> m_terminationObserver;
    // Failure reports hop to the main thread holding this weakly: a report
    // for a capture that is gone does nothing.
    std::shared_ptr<MeetingSystemAudioCapture*> m_self;
};
