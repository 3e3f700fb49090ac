#pragma once
// One speech-to-text connection for one dictation. The owner sets the
// callbacks, calls connect(), sends audio (before or after readiness), then
// either finish() and waits for onFinal, or cancel(). A session is never
// reconnected after it failed; the owner makes a new one.
#include "stt/STTResult.h"

#include <QByteArray>
#include <QString>
#include <functional>

class STTSession {
public:
    virtual ~STTSession() = default;

    // Rate of the 16-bit little-endian mono PCM that sendAudio expects.
    virtual double sampleRate() const = 0;
    // The whole provisional transcript so far (not a delta).
    std::function<void(const QString&)> onPartial;
    // The outcome; called at most once, never after cancel().
    std::function<void(const STTResult&)> onFinal;
    // The session can still take audio: false once failed, finished or cancelled.
    virtual bool isUsable() const = 0;
    // The provider model, stored with a recording so a retry uses the same engine.
    virtual QString engineName() const = 0;
    virtual void connect() = 0;
    virtual void sendAudio(const QByteArray& pcm) = 0;
    virtual void finish() = 0;
    virtual void cancel() = 0;
};
