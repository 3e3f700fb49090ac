#pragma once
// Which halves of a meeting's export audio are done, so that the export store
// hears that the audio is over exactly once, when both are: the microphone
// half is sealed by the recording archive (on its own thread), the
// application half is decided on the main thread when the tap stops. The
// store is called outside the lock.
#include <QString>
#include <QUuid>
#include <mutex>
#include <optional>

class MeetingExportStore;

class MeetingExportAudio {
public:
    MeetingExportAudio(QUuid id, MeetingExportStore& store);

    // The archive sealed the microphone recording: its raw sample file (none
    // when the job kept no recording) and rate. Any thread.
    void sealMicrophone(const std::optional<QString>& pcmPath, double sampleRate);
    // Whether the application audio reached its natural end.
    void markAppComplete(bool complete);

    const QUuid& id() const { return m_id; }

private:
    const QUuid m_id;
    MeetingExportStore& m_store;
    std::mutex m_lock;
    bool m_micSealed = false;
    std::optional<bool> m_appComplete;
};
