#pragma once
// Makes the file-fed capture engine when the test-audio variables ask for
// one; the capture uses it in place of the microphone engine.
#include "audio/TestAudioClip.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

class AudioCaptureEngine;
class Clock;

namespace TestAudioHook {

// Nothing when no test-audio variable is set. Otherwise logs that the hook
// is active and returns an engine fed by a clip queue over the
// configuration, paced by `clock`.
std::unique_ptr<AudioCaptureEngine> makeEngine(const QHash<QString, QString>& environment,
                                               std::function<void(const QString&)> log, TestAudioClip::Loader load,
                                               Clock& clock);

}
