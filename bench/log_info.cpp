// What one Log::info costs the thread that calls it: stamping the line and
// queuing it. The file and system-log writes happen on the log queue and are
// not part of the figure (they are drained after each run).
#include "core/log/Log.h"
#include "core/log/LogFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_LogInfo(benchmark::State& state)
{
    int n = 0;
    for (auto _ : state)
        Log::info(QStringLiteral("Capture started: device=%1 rate=24000").arg(++n));
    Log::flush();
}
BENCHMARK(BM_LogInfo)->Iterations(200000);

void BM_LogLine(benchmark::State& state)
{
    const QString message = QStringLiteral("Capture started: device=7 rate=24000");
    for (auto _ : state)
        benchmark::DoNotOptimize(LogFile::line(QStringLiteral("INFO"), message, QDateTime::currentDateTimeUtc()));
}
BENCHMARK(BM_LogLine);

}

int main(int argc, char** argv)
{
    // The log is made once: point it at a scratch folder before its first use,
    // and keep the lines off stderr and the system log.
    QTemporaryDir folder;
    qputenv("VORLENTIC_LOG_DIR", folder.path().toUtf8());
    qputenv("QT_LOGGING_RULES", "com.vek.vorlentic.app*=false");
    QCoreApplication app(argc, argv);
    Log::directoryPath();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Log::stopFileWriting();
    return 0;
}
