// The dictation controller's own work from the trigger's release to the
// inserter's call, for a 20-word clean dictation with every seam answering at
// once: the session hands over its final as soon as it is finished, the model
// answers without a network, the target, clipboard, modifier and paste seams
// answer immediately, and timers run on a virtual clock. What remains is the
// controller: finishing, the hops to the main queue, processing, the cleanup
// pipeline's local work around the model call, the ordered-delivery waits and
// the bookkeeping of the job and its phase trace.
#include "controller/DictationController.h"
#include "controller/timing/ClockPhaseClock.h"

#include "audio/AudioDucking.h"
#include "core/queue/MainQueue.h"
#include "core/store/InMemoryDefaults.h"
#include "core/time/VirtualClock.h"
#include "llm/LLMClient.h"
#include "platform/fake/FakeInputActivity.h"
#include "platform/fake/FakeWorkspace.h"
#include "product/Settings.h"
#include "stt/STTSession.h"
#include "trigger/HotkeyEvent.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString spoken = u"so um I think we should move the weekly planning meeting to thursday "
                       u"afternoon because the design review runs long"_s;
const QString cleaned = u"I think we should move the weekly planning meeting to Thursday afternoon "
                        u"because the design review runs long."_s;

// Hands over its final on the main queue as soon as it is finished, as an
// engine does once the service has answered.
class InstantSession final : public STTSession {
public:
    double sampleRate() const override { return 24000; }
    bool isUsable() const override { return !m_finished; }
    QString engineName() const override { return u"instant"_s; }
    void connect() override { }
    void sendAudio(const QByteArray&) override { }
    void finish() override
    {
        m_finished = true;
        MainQueue::async([final = onFinal] {
            if (final)
                final(STTResult::success(spoken));
        });
    }
    void cancel() override { onFinal = nullptr; }

private:
    bool m_finished = false;
};

class InstantModel final : public LLMClient {
public:
    QString name() const override { return u"instant"_s; }
    bool supportsConcurrentRequests() const override { return true; }
    // The answer arrives on the next turn of the event loop, as a reply does.
    QCoro::Task<QString> complete(LLMRequest, LLMCallContext) const override
    {
        co_await QCoro::sleepFor(0ms);
        co_return cleaned;
    }
};

class QuietDucker final : public AudioDucking {
public:
    void duck() override { }
    void restore() override { }
};

InsertionTarget field()
{
    InsertionTarget target;
    target.processIdentifier = 4242;
    target.bundleID = u"text-field-target"_s;
    target.appName = u"Text Field Target"_s;
    target.role = u"AXTextField"_s;
    return target;
}

struct Bench {
    VirtualClock clock;
    FakeWorkspace workspace;
    FakeInputActivity input;
    Settings settings{std::make_shared<InMemoryDefaults>()};
    QTemporaryDir recordings;
    std::optional<std::chrono::steady_clock::time_point> insertedAt;
    // Virtual time the releases waited for timers.
    Clock::Duration virtualWait{};
    std::unique_ptr<DictationController> controller;

    Bench()
    {
        settings.setDictationLanguages({u"en"_s});
        settings.setDictationMode(DictationMode::clean);
        settings.setSkipLLMForShort(false);
        settings.setSkipLLMWhenClean(false);
        settings.setSaveHistory(false);
        settings.setPlaySounds(false);

        DictationController::Setup setup;
        setup.settings = &settings;
        setup.clock = &clock;
        setup.workspace = &workspace;
        setup.input = &input;
        setup.recoveryRoot = recordings.path();
        ControllerSeams& s = setup.seams;
        s.sessionFactory = [] { return std::make_shared<InstantSession>(); };
        s.cleanupClient = std::make_shared<InstantModel>();
        s.audioDucker = std::make_shared<QuietDucker>();
        s.showPanel = [](bool) {};
        s.soundPlayer = [](Sounds::Kind) {};
        s.microphoneStatus = [] { return Permissions::MicrophoneStatus::authorised; };
        s.targetReader = [] { return field(); };
        s.initialApplicationReader = [] { return field(); };
        s.frontmostBundleIDReader = [] { return std::optional<QString>(u"text-field-target"_s); };
        s.frontmostPIDReader = [] { return std::optional<qint32>(4242); };
        s.clipboardWriter = [](const QString&) { return true; };
        s.modifierFlagsReader = [] { return quint64(0); };
        s.pasteSettleRemaining = [] { return Clock::Duration::zero(); };
        s.triggerKeyHeldReader = [](const TriggerKey&) { return false; };
        s.phaseClock = std::make_shared<ClockPhaseClock>(clock);
        s.phaseTraceSink = [](const QString&) {};
        s.insertionHandler = [this](const QString& text, const InsertionTarget&, bool) {
            insertedAt = std::chrono::steady_clock::now();
            return text;
        };
        controller = std::make_unique<DictationController>(std::move(setup));
        controller->setUseMockSTT(true);
    }

    // Holds the trigger for two seconds of mock audio, until the key-down
    // read of the target has landed.
    bool press()
    {
        insertedAt.reset();
        controller->handleHotkey(HotkeyEvent::triggerDown(settings.triggerKey()));
        if (controller->phase() != DictationController::Phase::recording)
            return false;
        clock.advance(2s);
        const auto job = controller->currentJob();
        while (job->targetCapturePending)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        QCoreApplication::processEvents();
        return true;
    }

    // The release, up to the inserter's call; nothing when a minute of
    // virtual time passes without it.
    std::optional<std::chrono::steady_clock::duration> release()
    {
        const auto released = std::chrono::steady_clock::now();
        controller->handleHotkey(HotkeyEvent::triggerUp(settings.triggerKey()));
        // Whenever the main thread has nothing to do, virtual time moves on a
        // millisecond, so a timer the run waits for falls due without its
        // length counting; what is measured is the work in between.
        const Clock::Duration before = clock.uptime();
        QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance();
        while (!insertedAt) {
            if (clock.uptime() - before > 60s)
                return std::nullopt;
            if (!events->processEvents(QEventLoop::AllEvents))
                clock.advance(1ms);
        }
        virtualWait += clock.uptime() - before;
        return *insertedAt - released;
    }

    // The brief success state ends and the bar goes back to idle.
    void settle()
    {
        while (controller->phase() != DictationController::Phase::idle) {
            clock.advance(1s);
            QCoreApplication::processEvents();
        }
    }
};

void BM_ReleaseToInserter(benchmark::State& state)
{
    Bench bench;
    for (auto _ : state) {
        if (!bench.press()) {
            state.SkipWithError("the press started no recording");
            break;
        }
        const auto elapsed = bench.release();
        if (!elapsed) {
            state.SkipWithError("the inserter was never called");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(*elapsed).count());
        bench.settle();
    }
    state.counters["virtual_wait_ms"] = benchmark::Counter(
        std::chrono::duration<double, std::milli>(bench.virtualWait).count(), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReleaseToInserter)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(100)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
