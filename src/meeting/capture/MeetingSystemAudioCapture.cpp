#include "meeting/capture/MeetingSystemAudioCapture.h"

#include "core/queue/MainQueue.h"
#include "core/time/Clock.h"
#include "core/time/LiveClock.h"
#include "meeting/capture/MeetingTapFrames.h"
#include "platform/SoundServerError.h"
#include "platform/Workspace.h"

#include <QCoreApplication>
#include <QObject>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

using Kind = MeetingCaptureError::Kind;

// Only the first failure of a session is kept; the lock makes "first" hold
// across the server's, the pump's and the main thread.
struct TapFailure {
    std::mutex lock;
    std::optional<MeetingCaptureError> first;

    bool store(const MeetingCaptureError& error)
    {
        std::lock_guard guard(lock);
        if (first)
            return false;
        first = error;
        return true;
    }
    std::optional<MeetingCaptureError> read()
    {
        std::lock_guard guard(lock);
        return first;
    }
};

qint32 ownProcess()
{
    return qint32(QCoreApplication::applicationPid());
}

}

struct MeetingSystemAudioCapture::Session {
    QUuid generation = QUuid::createUuid();
    Selection selection;
    std::shared_ptr<TapFailure> failure = std::make_shared<TapFailure>();
    std::function<void(const CaptureError&)> fail;
    std::unique_ptr<ApplicationAudioTap> tap;
    bool opened = false;
    bool listening = false;
    bool reading = false;
    bool started = false;
    std::optional<ApplicationAudioTap::Format> originalFormat;
    std::shared_ptr<MeetingTapFrames> pump;

    // Releases everything once, in the order that stops the audio before
    // its consumer goes; returns whether any block was received.
    bool close()
    {
        if (reading) {
            if (started) {
                validateCurrentFormat();
                try {
                    tap->stop();
                } catch (const SoundServerError& error) {
                    failure->store(
                        CaptureError::soundServer(QStringLiteral("stop monitor stream"), error.description()));
                }
                validateCurrentFormat();
            }
            started = false;
            tap->setReader(nullptr);
            reading = false;
        }
        bool received = false;
        if (pump) {
            received = pump->close();
            pump.reset();
        }
        if (listening) {
            tap->setOnChange(nullptr);
            listening = false;
        }
        if (opened) {
            tap->close();
            opened = false;
        }
        return received;
    }

    // A stream whose format differs from the one it started with, or that
    // can no longer be read, has changed under the capture.
    void validateCurrentFormat()
    {
        try {
            if (originalFormat && tap->format() == *originalFormat)
                return;
        } catch (const SoundServerError&) {
        }
        failure->store(CaptureError(Kind::sourceChanged));
    }
};

MeetingSystemAudioCapture::MeetingSystemAudioCapture()
    : MeetingSystemAudioCapture(Workspace::shared(), LiveClock::shared(), &ApplicationAudioTap::makeLive)
{
}

MeetingSystemAudioCapture::MeetingSystemAudioCapture(Workspace& workspace, Clock& clock, TapFactory makeTap)
    : m_workspace(workspace)
    , m_clock(clock)
    , m_makeTap(std::move(makeTap))
    , m_self(std::make_shared<MeetingSystemAudioCapture*>(this))
{
}

MeetingSystemAudioCapture::~MeetingSystemAudioCapture()
{
    m_self.reset();
    (void)stop();
}

bool MeetingSystemAudioCapture::ownsChromeHelper(qint32 parentPID, const QString& executable, qint32 selectedPID,
                                                 const QString& selectedBundlePath)
{
    if (parentPID != selectedPID || selectedBundlePath.isEmpty())
        return false;
    QString folder = selectedBundlePath;
    if (!folder.endsWith(u'/'))
        folder.append(u'/');
    return executable.startsWith(folder);
}

std::optional<uint32_t>
MeetingSystemAudioCapture::chooseStream(const std::vector<ApplicationAudioTap::PlaybackStream>& streams,
                                        const Selection& selection, qint32 ownProcess)
{
    std::optional<ApplicationAudioTap::PlaybackStream> best;
    for (const auto& stream : streams) {
        const bool own = stream.processID == selection.processIdentifier;
        const bool helper = !own && selection.chromeBundlePath && stream.processID >= 1
            && stream.processID != ownProcess
            && ownsChromeHelper(stream.parentProcessID, stream.executable, selection.processIdentifier,
                                *selection.chromeBundlePath);
        if (!own && !helper)
            continue;
        const auto rank = [](const ApplicationAudioTap::PlaybackStream& s) { return std::pair(!s.corked, s.index); };
        if (!best || rank(stream) > rank(*best))
            best = stream;
    }
    if (!best)
        return std::nullopt;
    return best->index;
}

bool MeetingSystemAudioCapture::isUsableFormat(const ApplicationAudioTap::Format& format)
{
    return format.isFloat && !format.isBigEndian && format.channels == 1 && format.bytesPerFrame == 4
        && format.bitsPerChannel == 32 && std::isfinite(format.sampleRate) && format.sampleRate >= 8000
        && format.sampleRate <= 192000;
}

std::function<void(const MeetingCaptureError&)>
MeetingSystemAudioCapture::failureHandler(Session& session, std::function<void(const CaptureError&)> onFailure)
{
    std::weak_ptr<MeetingSystemAudioCapture*> weakSelf = m_self;
    return [failure = session.failure, weakSelf, generation = session.generation,
            onFailure = std::move(onFailure)](const CaptureError& error) {
        if (!failure->store(error))
            return;
        MainQueue::async([weakSelf, generation, onFailure, error] {
            const auto self = weakSelf.lock();
            if (!self)
                return;
            MeetingSystemAudioCapture* capture = *self;
            // A report that arrives after a stop or for an older session does nothing.
            if (!capture->m_active || capture->m_active->generation != generation)
                return;
            const auto result = capture->stop();
            if (onFailure)
                onFailure(result ? *result : error);
        });
    };
}

void MeetingSystemAudioCapture::prepare(Session& session, std::function<void(const Frame&)> onFrame)
{
    std::vector<ApplicationAudioTap::PlaybackStream> streams;
    try {
        streams = session.tap->playbackStreams();
    } catch (const SoundServerError& error) {
        throw CaptureError::soundServer(QStringLiteral("list playback streams"), error.description());
    }
    const auto index = chooseStream(streams, session.selection, ownProcess());
    if (!index)
        throw CaptureError(Kind::sourceUnavailable);
    try {
        // Closed even when opening fails half-way: close is safe either way.
        session.opened = true;
        session.tap->open(*index, inputName);
    } catch (const SoundServerError& error) {
        throw CaptureError::soundServer(QStringLiteral("open monitor stream"), error.description());
    }
    ApplicationAudioTap::Format format;
    try {
        format = session.tap->format();
    } catch (const SoundServerError& error) {
        throw CaptureError::soundServer(QStringLiteral("read stream format"), error.description());
    }
    if (!isUsableFormat(format))
        throw CaptureError(Kind::unsupportedFormat);
    session.tap->setOnChange([fail = session.fail] { fail(CaptureError(Kind::sourceChanged)); });
    session.listening = true;
    session.originalFormat = format;
    session.pump = std::make_shared<MeetingTapFrames>(format.sampleRate, std::move(onFrame), session.fail);
    session.tap->setReader([pump = session.pump](const std::vector<ApplicationAudioTap::Buffer>& buffers,
                                                 std::optional<uint64_t> stamp) { pump->accept(buffers, stamp); });
    session.reading = true;
}

void MeetingSystemAudioCapture::start(const Selection& selection, std::function<void(const Frame&)> onFrame,
                                      std::function<void(const CaptureError&)> onFailure)
{
    if (m_active)
        throw CaptureError(Kind::alreadyRecording);
    if (!selection.matches(m_workspace.runningApplication(selection.processIdentifier)))
        throw CaptureError(Kind::sourceUnavailable);

    auto session = std::make_shared<Session>();
    session->selection = selection;
    session->fail = failureHandler(*session, std::move(onFailure));
    session->tap = m_makeTap();
    if (!session->tap)
        throw CaptureError(Kind::sourceUnavailable);
    try {
        prepare(*session, std::move(onFrame));
        // The application may have quit while the monitor was being made.
        if (!selection.matches(m_workspace.runningApplication(selection.processIdentifier)))
            throw CaptureError(Kind::sourceUnavailable);
    } catch (...) {
        // Nothing half-built outlives a refused start.
        session->close();
        throw;
    }

    m_active = session;
    try {
        session->tap->start();
        session->started = true;
    } catch (const SoundServerError& error) {
        (void)stop();
        throw CaptureError::soundServer(QStringLiteral("start monitor stream"), error.description());
    }

    m_terminationObserver = m_workspace.watchTermination(
        selection.processIdentifier, [fail = session->fail] { fail(CaptureError(Kind::sourceChanged)); });
    std::weak_ptr<MeetingSystemAudioCapture*> weakSelf = m_self;
    m_deadline = m_clock.schedule(noAudioDeadline, [weakSelf, generation = session->generation] {
        if (const auto self = weakSelf.lock())
            (*self)->checkDeadline(generation);
    });
}

void MeetingSystemAudioCapture::checkDeadline(const QUuid& generation)
{
    const std::shared_ptr<Session> session = m_active;
    if (!session || session->generation != generation)
        return;
    if (!session->pump || !session->pump->received())
        session->fail(CaptureError(Kind::noFrames));
}

std::optional<MeetingCaptureError> MeetingSystemAudioCapture::stop()
{
    m_deadline.cancel();
    m_deadline = TimerHandle();
    m_terminationObserver.reset();
    if (!m_active)
        return std::nullopt;
    const std::shared_ptr<Session> session = std::exchange(m_active, nullptr);
    const bool received = session->close();
    if (auto first = session->failure->read())
        return first;
    if (!session->selection.matches(m_workspace.runningApplication(session->selection.processIdentifier)))
        return CaptureError(Kind::sourceChanged);
    if (!received)
        return CaptureError(Kind::noFrames);
    return std::nullopt;
}
