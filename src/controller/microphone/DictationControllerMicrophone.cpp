// The microphone check of the onboarding and the settings, published through
// the controller's micTesting, micTestLevel and lastError.
#include "controller/DictationController.h"

#include "product/MicPreference.h"
#include "product/Settings.h"
#include "product/UITestEnvironment.h"

std::unique_ptr<MicrophoneTest> DictationController::makeMicrophoneTest()
{
    MicrophoneTest::Hooks hooks;
    hooks.mayStart = [this] { return !UITestEnvironment::active() && m_phase == Phase::idle; };
    hooks.access = [] { return Permissions::microphoneStatus(); };
    hooks.requestAccess = [](std::function<void(bool)> answer) { Permissions::requestMicrophone(std::move(answer)); };
    hooks.openMicrophoneSettings = [] { Permissions::open(Permissions::Pane::microphone); };
    hooks.prefersBuiltInMic = [this] { return m_settings->micPreference() == MicPreference::builtIn; };
    hooks.changed = [this] {
        if (m_micTesting != m_micTest->testing())
            setMicTesting(m_micTest->testing());
        setMicTestLevel(m_micTest->level());
    };
    hooks.failed = [this](const QString& text) { setLastError(text); };
    return std::make_unique<MicrophoneTest>(*m_audio, std::move(hooks));
}

void DictationController::startMicTest()
{
    m_micTest->start();
}

void DictationController::stopMicTest()
{
    m_micTest->stop();
}
