// The insertion benchmark made the shared accessibility seam, whose queue
// once outlived the application object and hung the exit.
#include "support/TimedProcess.h"

using namespace std::chrono_literals;

TEST(BenchmarkExit, InsertionBenchmarkEndsAfterItsLastLine)
{
    if (qEnvironmentVariableIsEmpty("VORLENTIC_TEST_DISPLAY")) {
        if (qEnvironmentVariable("VORLENTIC_TEST_DESKTOP") == QStringLiteral("1"))
            FAIL() << "scripts/test started no private display";
        GTEST_SKIP() << "needs the private desktop scripts/test starts (Xvfb, session bus, accessibility bus)";
    }
    // The benchmark reaches the accessibility bus through the test desktop's session bus.
    const TimedProcessRun run = runTimedProcess(QStringLiteral(VORLENTIC_BENCH_INSERTION),
                                                {QStringLiteral("--benchmark_filter=BM_AccessibilityInsertion200")},
                                                QProcessEnvironment::systemEnvironment(), {}, 300s);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    expectEndedAfterItsLastLine(QStringLiteral("bench_insertion"), run);
}
