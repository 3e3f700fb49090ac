// Streaming 60 s of audio through each speech-to-text engine to a loopback
// peer that answers at once: the appends and frames, their encoding, the
// queue hops and the socket writes, in 100 ms chunks as capture delivers
// them. The figure to watch is milliseconds of work per second of audio
// (under 1). The AssemblyAI engine paces its frames in real time, so it
// runs on a virtual clock moved 100 ms per frame.
#include "stt/AssemblyAISTT.h"
#include "stt/OpenAIRealtimeSTT.h"

#include "core/time/VirtualClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QWebSocket>
#include <QWebSocketServer>
#include <benchmark/benchmark.h>

#include <ctime>
#include <sys/resource.h>

namespace {

template <typename Condition>
void pumpUntil(Condition done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

// CPU time of the whole process and of the calling (main) thread: their
// difference is the work of the other threads, the engine's queue (which
// also carries its socket) above all.
double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A loopback peer of either protocol that answers every request at once.
class InstantPeer {
public:
    InstantPeer()
        : m_server(QStringLiteral("bench"), QWebSocketServer::NonSecureMode)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QWebSocketServer::newConnection, &m_server, [this] {
            auto* socket = m_server.nextPendingConnection();
            socket->setParent(&m_server);
            if (socket->requestUrl().path() == QLatin1String("/v3/ws"))
                socket->sendTextMessage(QString::fromUtf8(json({{QStringLiteral("type"), QStringLiteral("Begin")}})));
            QObject::connect(socket, &QWebSocket::textMessageReceived, socket, [socket](const QString& text) {
                // Audio appends need no answer; only short messages are read.
                if (text.size() > 4096)
                    return;
                QString type = QJsonDocument::fromJson(text.toUtf8()).object().value(QStringLiteral("type")).toString();
                if (type == QLatin1String("session.update"))
                    socket->sendTextMessage(QStringLiteral("{\"type\":\"session.updated\"}"));
                else if (type == QLatin1String("input_audio_buffer.commit"))
                    socket->sendTextMessage(QStringLiteral("{\"type\":\"conversation.item.input_audio_transcription."
                                                           "completed\",\"transcript\":\"done\"}"));
                else if (type == QLatin1String("Terminate"))
                    socket->sendTextMessage(QStringLiteral("{\"type\":\"Termination\"}"));
            });
        });
    }
    QString base(const char* scheme) const
    {
        return QStringLiteral("%1://127.0.0.1:%2").arg(QLatin1String(scheme)).arg(m_server.serverPort());
    }

private:
    QWebSocketServer m_server;
};

STTConfig config()
{
    return {{QStringLiteral("en")}, {}, {}, LiveDelay::low, ChineseVariant::simplified};
}

void BM_OpenAIRealtimeStream60s(benchmark::State& state)
{
    InstantPeer peer;
    const QByteArray chunk(4800, '\x11'); // 100 ms at 24 kHz
    double perAudioSecond = 0;
    double engineCpu = 0;
    for (auto _ : state) {
        OpenAIRealtimeSTT engine(QStringLiteral("k"), peer.base("http"), config(), QStringLiteral("gpt-transcribe"),
                                 {});
        bool done = false;
        engine.onFinal = [&](const STTResult&) { done = true; };
        engine.connect();
        pumpUntil([&] { return engine.isReady(); });
        QElapsedTimer timer;
        timer.start();
        double cpuBefore = processCpuSeconds() - threadCpuSeconds();
        for (int i = 0; i < 600; ++i)
            engine.sendAudio(chunk);
        engine.finish();
        pumpUntil([&] { return done; });
        double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        perAudioSecond += seconds * 1000.0 / 60.0;
        engineCpu += (processCpuSeconds() - threadCpuSeconds() - cpuBefore) * 1000.0 / 60.0;
    }
    state.counters["ms_per_audio_second"] = benchmark::Counter(perAudioSecond, benchmark::Counter::kAvgIterations);
    state.counters["engine_cpu_ms_per_audio_second"]
        = benchmark::Counter(engineCpu, benchmark::Counter::kAvgIterations);
}

void BM_AssemblyAIStream60s(benchmark::State& state)
{
    InstantPeer peer;
    const QByteArray chunk(3200, '\x11'); // 100 ms at 16 kHz
    double perAudioSecond = 0;
    double engineCpu = 0;
    for (auto _ : state) {
        VirtualClock clock;
        AssemblyAISTT::Options options;
        options.clock = &clock;
        options.streamingBase = QUrl(peer.base("ws"));
        AssemblyAISTT engine(QStringLiteral("k"), config(), options);
        bool done = false;
        engine.onFinal = [&](const STTResult&) { done = true; };
        engine.connect();
        pumpUntil([&] { return engine.isReady(); });
        QElapsedTimer timer;
        timer.start();
        double cpuBefore = processCpuSeconds() - threadCpuSeconds();
        for (int i = 0; i < 600; ++i) {
            engine.sendAudio(chunk);
            clock.advance(std::chrono::milliseconds(100));
            (void)engine.isReady(); // lets the queue send the frame the clock released
        }
        engine.finish();
        while (!done) {
            clock.advance(std::chrono::milliseconds(100));
            (void)engine.isUsable();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        perAudioSecond += seconds * 1000.0 / 60.0;
        engineCpu += (processCpuSeconds() - threadCpuSeconds() - cpuBefore) * 1000.0 / 60.0;
    }
    state.counters["ms_per_audio_second"] = benchmark::Counter(perAudioSecond, benchmark::Counter::kAvgIterations);
    state.counters["engine_cpu_ms_per_audio_second"]
        = benchmark::Counter(engineCpu, benchmark::Counter::kAvgIterations);
}

}

// Each iteration's time covers the 60 s of audio; ms_per_audio_second is
// that wall time (peer and pumping included) divided by 60, and
// engine_cpu_ms_per_audio_second the CPU time of every thread but the main
// one (which runs the peer) divided by 60: the engine's own work.
BENCHMARK(BM_OpenAIRealtimeStream60s)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AssemblyAIStream60s)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
