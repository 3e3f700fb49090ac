#include "controller/microphone/MicrophoneTest.h"

#include "audio/AudioCapture.h"
#include "core/error/ErrorText.h"
#include "core/queue/MainQueue.h"

MicrophoneTest::MicrophoneTest(AudioCapture& capture, Hooks hooks)
    : m_capture(capture)
    , m_hooks(std::move(hooks))
{
}

void MicrophoneTest::start()
{
    if (!m_hooks.mayStart() || m_testing)
        return;
    const LifetimeGuard::Watcher watcher = m_lifetime.watch();
    using Status = Permissions::MicrophoneStatus;
    switch (m_hooks.access()) {
    case Status::notDetermined:
        m_hooks.requestAccess([this, watcher](bool granted) {
            if (watcher.alive() && granted)
                start();
        });
        return;
    case Status::restricted:
    case Status::denied:
        m_hooks.openMicrophoneSettings();
        return;
    case Status::authorised:
        break;
    }
    m_capture.setPreferBuiltInMic(m_hooks.prefersBuiltInMic());
    m_capture.setOnLevel([this, watcher](float level) {
        MainQueue::async([this, watcher, level] {
            if (!watcher.alive() || !m_testing)
                return;
            m_level = level;
            m_hooks.changed();
        });
    });
    m_capture.setOnChunk([](const QByteArray&) {});
    m_capture.setOnError([this, watcher](std::exception_ptr error) {
        if (!watcher.alive())
            return;
        stop();
        m_hooks.failed(ErrorText::userTextOf(error));
    });
    try {
        m_capture.start(sampleRate);
    } catch (...) {
        m_hooks.failed(ErrorText::userTextOf(std::current_exception()));
        return;
    }
    m_testing = true;
    m_hooks.changed();
}

void MicrophoneTest::stop()
{
    if (!m_testing)
        return;
    m_capture.stop(false);
    m_testing = false;
    m_level = 0;
    m_hooks.changed();
}
