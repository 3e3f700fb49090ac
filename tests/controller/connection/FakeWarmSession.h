#pragma once
// A transcription session whose connection state a test sets by hand: ready
// or not, usable or not, due for renewal, and whether it answers a probe.
#include "stt/IdleSessionHealthReporting.h"
#include "stt/ReadinessReporting.h"
#include "stt/STTSession.h"

#include <QStringList>

class FakeWarmSession final : public STTSession, public ReadinessReporting, public IdleSessionHealthReporting {
public:
    explicit FakeWarmSession(QStringList extraKeywords)
        : keywords(std::move(extraKeywords))
    {
    }

    double sampleRate() const override { return 24000; }
    bool isUsable() const override { return usable && !cancelled; }
    QString engineName() const override { return QStringLiteral("fake"); }
    void connect() override { connected = true; }
    void sendAudio(const QByteArray&) override { }
    void finish() override { }
    void cancel() override { cancelled = true; }
    bool isReady() const override { return ready && isUsable(); }
    bool renewalDue() const override { return dueForRenewal; }
    std::optional<QString> reuseFailureReason() const override { return failureReason; }
    void probeIdleConnection(std::function<void()> pong) override
    {
        ++probes;
        if (answersProbe)
            pong();
    }

    // The provider ends the session with an error.
    void fail(std::exception_ptr error)
    {
        usable = false;
        if (onFinal)
            onFinal(STTResult::failure(std::move(error)));
    }

    QStringList keywords;
    bool connected = false;
    bool cancelled = false;
    bool usable = true;
    bool ready = false;
    bool dueForRenewal = false;
    bool answersProbe = true;
    int probes = 0;
    std::optional<QString> failureReason;
};
