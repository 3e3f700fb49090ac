// Until connection/ lands: the warm-connection hooks the construction
// installs. Delete this file (and define these there) when it does.
#include "controller/DictationController.h"

void DictationController::idleConnectionTick()
{
}

void DictationController::networkPathChanged(bool available)
{
    m_networkAllowance->set(available);
}

void DictationController::enterTranslationMode(bool)
{
    setTranslating(true);
    m_current->translating = true;
}

void DictationController::commitTranslationMode()
{
}

void DictationController::promoteToMeetingTranscript()
{
    m_current->meetingTranscript = true;
}

void DictationController::startMeetingCapture()
{
}

void DictationController::stopMeetingCapture(bool, bool)
{
}

void DictationController::failMeetingTranscript(const DictationJob&)
{
}

void DictationController::stopMicTest()
{
}

int DictationController::translationSlotCount() const
{
    return 0;
}

void DictationController::selectTranslationFavorite(int)
{
}

void DictationController::warmUp(bool)
{
}

void DictationController::dropMeetingMicrophoneRelay()
{
}

void DictationController::dropMeetingMicrophonePrefix()
{
}
