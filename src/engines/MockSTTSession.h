#pragma once
// The fixed-transcript session of the application's mock and simulation
// modes: it needs no network and no key, shows the first words of its text
// as audio arrives (one word per quarter second of 24 kHz audio) and returns
// the whole text shortly after finish(). Used on the main thread; its
// callbacks are delivered on the main queue.
#include "stt/STTSession.h"

#include "core/shared/LifetimeGuard.h"
#include "core/time/Clock.h"

#include <chrono>

class MockSTTSession final : public STTSession {
public:
    static constexpr qsizetype bytesPerWord = 12000;
    static constexpr std::chrono::milliseconds finalDelay{400};
    static QString defaultText();

    explicit MockSTTSession(QString text = defaultText(), Clock* clock = nullptr);
    ~MockSTTSession() override;

    double sampleRate() const override { return 24000; }
    bool isUsable() const override { return true; }
    QString engineName() const override { return QStringLiteral("mock"); }
    void connect() override { }
    void sendAudio(const QByteArray& pcm) override;
    void finish() override;
    void cancel() override { }

    qint64 bytes() const { return m_bytes; }
    const QString& text() const { return m_text; }

private:
    const QString m_text;
    Clock& m_clock;
    qint64 m_bytes = 0;
    TimerHandle m_final;
    LifetimeGuard m_lifetime;
};
