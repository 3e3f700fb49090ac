#pragma once
// What the meeting coordinator reaches outside itself, as function values:
// the signed-in account, the relay sessions, the application tap, the
// running applications, the clock, the clipboard, the file manager and how a
// window comes on screen. Every member left empty gets its live value when
// the coordinator is made; suites put the private peers in their place.
#include "core/async/CancellationToken.h"
#include "meeting/capture/MeetingSystemAudioCapture.h"
#include "meeting/relay/MeetingSpeakerStream.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <memory>

class Clock;
class QWidget;
class TalvenoraAccount;
class Workspace;

struct MeetingCoordinatorServices {
    // The account signed in now ("" when signed out).
    std::function<QString()> currentAccount;
    // The account the sign-in window watches; with this and `currentAccount`
    // left empty, the shared one.
    TalvenoraAccount* account = nullptr;
    // The relay authorisation of a stream started for `account`.
    std::function<MeetingSpeakerStreaming::Stream::Authorize(const QString& account)> speakerSession;
    // Whether `account` may use speaker labels; false on any failure.
    std::function<QCoro::Task<bool>(QString account, CancellationToken cancel)> speakerReady;
    // The speaker streams' web sockets; empty: the relay's own client.
    MeetingSpeakerStreaming::Stream::SocketFactory socketFactory;
    // A new capture of the meeting application's audio.
    std::function<std::unique_ptr<MeetingSystemAudioCapture>()> makeCapture;
    Workspace* workspace = nullptr;
    // Uptime of the meeting's timeline, the streams' limits and the setup's wait.
    Clock* clock = nullptr;
    // Puts plain text on the clipboard; false when it was refused.
    std::function<bool(const QString&)> copyText;
    // Shows a saved meeting's folder in the file manager.
    std::function<void(const QString& folder)> revealFolder;
    // Brings a window on screen; `activate` also gives it the keyboard focus.
    std::function<void(QWidget* window, bool activate)> presentWindow;
    // The shared account connection panel of the sign-in window; empty: none.
    std::function<QWidget*()> connectionPanel;
};
