// One dictation through the real parts, driven by trigger-key events: the
// test-audio hook plays a clip spoken by espeak-ng in place of the
// microphone, the realtime transcription engine streams it to the loopback
// transcription service, the cleanup pipeline asks the loopback model
// provider, and the text is typed into the text-field application on the
// test desktop, where it is read back.
//
// Each run also reports how long the controller took from the release to the
// typed text, and that time less the two peers' own answer times. With
// VORLENTIC_CONTROLLER_E2E_RUNS=N the test dictates N times and prints the
// medians as well.
#include "controller/DictationController.h"
#include "trigger/HotkeyEvent.h"

#include "support/DictationPeers.h"
#include "support/EventLoopPump.h"
#include "support/TextFieldDesktopTest.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <numeric>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Phase = DictationController::Phase;

namespace {

const QString apiKey = u"sk-loopback-end-to-end"_s;
const QString spoken = u"um we meet at noon tomorrow then we uh eat lunch together"_s;
const QString cleaned = u"We meet at noon tomorrow, then we eat lunch together."_s;

double milliseconds(qint64 nanoseconds)
{
    return double(nanoseconds) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

qint64 sumFrom(const QList<qint64>& values, qsizetype first)
{
    return std::accumulate(values.begin() + std::min(first, values.size()), values.end(), qint64(0));
}

class ControllerEndToEndTest : public TextFieldDesktopTest {
protected:
    struct Timing {
        double releaseToTyped = 0; // ms
        double peers = 0; // ms the two peers spent answering
    };

    std::optional<DictationPeers> peers;
    QStringList phaseLines;

    void SetUp() override
    {
        TextFieldDesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        peers.emplace(DictationPeers::Script{spoken, cleaned, apiKey});
        QString failure;
        ASSERT_TRUE(peers->start(&failure)) << failure.toStdString();
    }

    void TearDown() override
    {
        peers.reset();
        TextFieldDesktopTest::TearDown();
    }

    std::unique_ptr<DictationController> makeController()
    {
        return peers->makeController([this](DictationController::Setup& setup) {
            setup.seams.phaseTraceSink = [this](const QString& line) { phaseLines << line; };
        });
    }

    // Press, wait until the whole clip reached the transcription service,
    // release, and wait for the typed text.
    std::optional<Timing> dictate(DictationController& controller)
    {
        target->set(u"line"_s, QString(), 0);
        EXPECT_EQ(target->command("focus line"), QByteArray("ok"));
        TranscriptionPeer& transcription = peers->transcription;
        FakeProvider& provider = peers->provider;
        const qint64 audioBefore = transcription.audioBytes;
        const qsizetype commitsBefore = transcription.answerNanoseconds.size();
        const qsizetype requestsBefore = provider.answerNanoseconds().size();
        const TriggerKey key = peers->settings.triggerKey();

        controller.handleHotkey(HotkeyEvent::triggerDown(key));
        EXPECT_EQ(controller.phase(), Phase::recording);
        const qint64 clipBytes = peers->clip->bytesAt(24000);
        if (!pumpUntil([&] { return transcription.audioBytes - audioBefore >= clipBytes; }, 60s)) {
            ADD_FAILURE() << "the clip never reached the transcription service: "
                          << transcription.audioBytes - audioBefore << " of " << clipBytes << " bytes";
            return std::nullopt;
        }

        QElapsedTimer sinceRelease;
        std::optional<qint64> typedAt;
        const auto typed = QObject::connect(&controller, &DictationController::lastInsertedChanged, &controller,
                                            [&] { typedAt = sinceRelease.nsecsElapsed(); });
        QSignalSpy spy(&controller, &DictationController::lastInsertedChanged);
        sinceRelease.start();
        controller.handleHotkey(HotkeyEvent::triggerUp(key));
        const bool arrived = spy.count() > 0 || spy.wait(60000);
        QObject::disconnect(typed);
        if (!arrived || !typedAt) {
            ADD_FAILURE() << "nothing was typed; status: " << controller.statusLine().toStdString()
                          << ", error: " << controller.lastError().value_or(QString()).toStdString();
            return std::nullopt;
        }
        return Timing{milliseconds(*typedAt),
                      milliseconds(sumFrom(transcription.answerNanoseconds, commitsBefore)
                                   + sumFrom(provider.answerNanoseconds(), requestsBefore))};
    }
};

TEST_F(ControllerEndToEndTest, TypesTheCleanedDictationIntoTheFocusedField)
{
    const auto controller = makeController();
    const int runs = std::max(1, qEnvironmentVariableIntValue("VORLENTIC_CONTROLLER_E2E_RUNS"));
    std::vector<double> releaseToTyped;
    std::vector<double> beyondPeers;
    for (int run = 0; run < runs; ++run) {
        const auto timing = dictate(*controller);
        ASSERT_TRUE(timing);
        EXPECT_EQ(controller->lastRaw(), spoken);
        EXPECT_EQ(controller->lastInserted(), cleaned);
        EXPECT_EQ(controller->lastError(), std::nullopt);
        EXPECT_EQ(target->get(u"line"_s), std::make_pair(cleaned, int(cleaned.size())));
        releaseToTyped.push_back(timing->releaseToTyped);
        beyondPeers.push_back(timing->releaseToTyped - timing->peers);
        std::printf("run %d: release to typed %.2f ms, beyond the peers' answers %.2f ms\n%s\n", run + 1,
                    timing->releaseToTyped, timing->releaseToTyped - timing->peers,
                    qPrintable(phaseLines.value(phaseLines.size() - 1)));
        // The success state shows briefly; the next press starts from idle.
        ASSERT_TRUE(pumpUntil([&] { return controller->phase() == Phase::idle; }, 10s));
    }
    EXPECT_EQ(peers->transcription.violations, QStringList());
    EXPECT_EQ(peers->provider.violations(), QStringList());
    EXPECT_EQ(controller->successfulInsertionCount(), runs);
    std::printf("median of %d: release to typed %.2f ms, beyond the peers' answers %.2f ms\n", runs,
                median(releaseToTyped), median(beyondPeers));
}

}
