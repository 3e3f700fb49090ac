#include "meeting/coordinator/MeetingExportAudio.h"

#include "meeting/export/MeetingExportStore.h"

MeetingExportAudio::MeetingExportAudio(QUuid id, MeetingExportStore& store)
    : m_id(id)
    , m_store(store)
{
}

void MeetingExportAudio::sealMicrophone(const std::optional<QString>& pcmPath, double sampleRate)
{
    if (pcmPath)
        m_store.stageMicrophone(m_id, *pcmPath, sampleRate);
    std::optional<bool> appComplete;
    {
        std::lock_guard guard(m_lock);
        m_micSealed = true;
        appComplete = m_appComplete;
    }
    if (appComplete)
        m_store.finishAudio(m_id, *appComplete);
}

void MeetingExportAudio::markAppComplete(bool complete)
{
    bool micSealed = false;
    {
        std::lock_guard guard(m_lock);
        m_appComplete = complete;
        micSealed = m_micSealed;
    }
    if (micSealed)
        m_store.finishAudio(m_id, complete);
}
