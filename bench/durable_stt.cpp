// What the durable session costs at the end of a recording, with provider
// sessions that answer the moment they are finished (no network):
// - a 10 s dictation: the time from the provider's final to the session's own
//   final on the main thread (the hops, the archive's transcript checkpoint,
//   the close and the join); it must stay under 20 ms;
// - a 30-minute recording at 24 kHz (86.4 MB, 30 sections): the time from the
//   release to the final; it must stay under 30 s.
// Audio reaches the session in 100 ms chunks and is written to a real
// archive in a temporary folder.
#include "stt/DurableSTTSession.h"
#include "stt/STTSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

template <typename Condition>
void pumpUntil(Condition done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

// Answers its finish() at once, from the thread that finished it, as a
// provider that already had every word would.
class AnsweringSession final : public STTSession {
public:
    explicit AnsweringSession(std::atomic<Clock::rep>* lastFinal)
        : m_lastFinal(lastFinal)
    {
    }
    double sampleRate() const override { return 24000; }
    bool isUsable() const override { return true; }
    QString engineName() const override { return QStringLiteral("bench-model"); }
    void connect() override { }
    void sendAudio(const QByteArray& pcm) override { m_bytes += pcm.size(); }
    void finish() override
    {
        m_lastFinal->store(Clock::now().time_since_epoch().count());
        if (onFinal)
            onFinal(STTResult::success(QStringLiteral("Section of %1 bytes.").arg(m_bytes)));
    }
    void cancel() override { }

private:
    std::atomic<Clock::rep>* m_lastFinal;
    qint64 m_bytes = 0;
};

struct Run {
    double releaseToFinalMs = 0;
    double providerFinalToFinalMs = 0;
};

Run record(double seconds)
{
    QTemporaryDir root;
    std::atomic<Clock::rep> lastFinal{0};
    auto factory
        = [&lastFinal]() -> std::shared_ptr<STTSession> { return std::make_shared<AnsweringSession>(&lastFinal); };
    DurableSTTSession::Options options;
    options.archiveRoot = root.path();
    DurableSTTSession session(factory(), factory, options);
    bool done = false;
    Clock::time_point finalAt;
    session.onFinal = [&](const STTResult&) {
        finalAt = Clock::now();
        done = true;
    };
    session.connect();
    const QByteArray chunk(4800, '\x10'); // 100 ms at 24 kHz
    const int chunks = int(seconds * 10);
    for (int i = 0; i < chunks; ++i)
        session.sendAudio(chunk);
    // The capture delivers in real time, so nothing is queued at the release.
    while (std::chrono::duration<double>(session.captured()).count() < seconds - 0.01)
        QCoreApplication::processEvents();
    const auto released = Clock::now();
    session.finish();
    pumpUntil([&] { return done; });
    const Clock::time_point providerFinal{Clock::duration(lastFinal.load())};
    Run run;
    run.releaseToFinalMs = std::chrono::duration<double, std::milli>(finalAt - released).count();
    run.providerFinalToFinalMs = std::chrono::duration<double, std::milli>(finalAt - providerFinal).count();
    session.discardRecording();
    return run;
}

void BM_DurableFinalAfterProviderFinal_10s(benchmark::State& state)
{
    double worst = 0;
    double total = 0;
    for (auto _ : state) {
        const Run run = record(10);
        state.SetIterationTime(run.providerFinalToFinalMs / 1000.0);
        worst = std::max(worst, run.providerFinalToFinalMs);
        total += run.providerFinalToFinalMs;
    }
    state.counters["added_ms_mean"] = total / double(state.iterations());
    state.counters["added_ms_worst"] = worst;
}
BENCHMARK(BM_DurableFinalAfterProviderFinal_10s)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_DurableReleaseToFinal_30min(benchmark::State& state)
{
    double worst = 0;
    for (auto _ : state) {
        const Run run = record(1800);
        state.SetIterationTime(run.releaseToFinalMs / 1000.0);
        worst = std::max(worst, run.releaseToFinalMs);
    }
    state.counters["release_to_final_ms_worst"] = worst;
}
BENCHMARK(BM_DurableReleaseToFinal_30min)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
