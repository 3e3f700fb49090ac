// Every executable that uses a shared instance owning a thread or queue ends
// right after its last line: such an instance ends while the application
// object still exists, where its queue can still be told to stop. (The
// insertion benchmark drives the test desktop; the insertion tests check it.
// The tray application runs until it is asked to quit; the app tests check
// that it then ends at once.)
#include "llm/ChatReplies.h"
#include "CommandProcess.h"

using namespace std::chrono_literals;

TEST(ProcessExitTest, CommandEndsAfterItsLastLine)
{
    FakeProvider provider;
    provider.setFallback(
        [](const FakeProvider::Request&) { return chatAnswer(QStringLiteral("Ship it on Thursday.")); });
    const struct {
        QString name;
        QStringList arguments;
    } cases[] = {
        {QStringLiteral("--cleanup"),
         {QStringLiteral("--cleanup"), QStringLiteral("ship it on thursday"), QStringLiteral("--mode"),
          QStringLiteral("light")}},
    };
    for (const auto& run : cases) {
        CommandProcess process;
        process.useOwnOpenAIKey(provider.baseURL(), QStringLiteral("sk-exit-0123456789abcdef"));
        expectEndedAfterItsLastLine(
            run.name,
            runTimedProcess(QStringLiteral(VORLENTIC_EXECUTABLE), run.arguments, process.environment, {}, 120s));
    }
}

TEST(ProcessExitTest, EveryBenchmarkEndsAfterItsLastLine)
{
    const QStringList benchmarks = QStringLiteral(VORLENTIC_BENCHMARKS).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    ASSERT_FALSE(benchmarks.isEmpty());
    for (const QString& benchmark : benchmarks) {
        CommandProcess process;
        // One short round of each benchmark is enough to make its shared instances.
        expectEndedAfterItsLastLine(
            benchmark.section(QLatin1Char('/'), -1),
            runTimedProcess(benchmark, {QStringLiteral("--benchmark_min_time=0.001")}, process.environment, {}, 300s));
    }
}
