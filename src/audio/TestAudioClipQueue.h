#pragma once
// Chooses the clip of each test-audio capture: a control file naming this
// capture's clip (deleted once read), else the next unplayed WAV of a folder
// in name order, else one fixed clip. Used only from the engine's
// installTap, so it has no lock.
#include "audio/TestAudioFiles.h"

#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class TestAudioClipQueue {
public:
    using LogFunction = std::function<void(const QString&)>;

    TestAudioClipQueue(TestAudioHook::Configuration configuration, LogFunction log);

    // The path of the next clip, or nothing for a capture of silence.
    std::optional<QString> nextClipURL();

private:
    std::optional<QString> fromControlFile(bool& decided);
    std::optional<QString> fromFolder();

    TestAudioHook::Configuration m_configuration;
    LogFunction m_log;
    QSet<QString> m_consumed;
};
