#include "core/log/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <numeric>
#include <thread>
#include <vector>

namespace {

// The process log is made once; before any test of this executable can touch
// it, send it to a temporary folder so no test writes the user's real log.
class TemporaryLogFolder : public ::testing::Environment {
public:
    static QString path() { return folder().path() + QStringLiteral("/logs"); }

    void SetUp() override
    {
        Log::setPlaceResolver([] { return LogPlace{path(), {}, true}; });
        Log::directoryPath();
    }
    void TearDown() override { Log::stopFileWriting(); }

private:
    static QTemporaryDir& folder()
    {
        static QTemporaryDir dir;
        return dir;
    }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new TemporaryLogFolder);

QByteArray readLog()
{
    QFile file(Log::filePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(LogTest, ShortcutDiagnosticsOffNeverBuildsTheMessage)
{
    ASSERT_FALSE(Log::shortcutDiagnostics());
    bool built = false;
    Log::shortcut([&] {
        built = true;
        return QStringLiteral("never");
    });
    Log::flush();
    EXPECT_FALSE(built);
    EXPECT_FALSE(readLog().contains("never"));
}

// Lines of one run of the test below: "<token> thread <t> line <i>" for
// each thread, in the order they appear in the log (older file first).
std::vector<std::vector<int>> linesByThread(const QString& token, int threads)
{
    QFile older(Log::filePath() + QStringLiteral(".1"));
    QByteArray text = older.open(QIODevice::ReadOnly) ? older.readAll() : QByteArray();
    text += readLog();
    const QRegularExpression shape(QStringLiteral(R"(\[INFO\] %1 thread (\d+) line (\d+)$)").arg(token));
    std::vector<std::vector<int>> seen(threads);
    for (const QString& line : QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = shape.match(line);
        if (!match.hasMatch())
            continue;
        const int thread = match.captured(1).toInt();
        if (thread >= 0 && thread < threads)
            seen[thread].push_back(match.captured(2).toInt());
    }
    return seen;
}

TEST(LogTest, LinesFromManyThreadsArriveInOrderAndFlushWaitsForThem)
{
    constexpr int threads = 8;
    constexpr int perThread = 1000;
    static int run = 0;
    const QString token = QStringLiteral("burst-%1-%2").arg(QCoreApplication::applicationPid()).arg(++run);
    std::vector<int> expected(perThread);
    std::iota(expected.begin(), expected.end(), 0);

    // Each thread flushes after its burst and must then find all of its own
    // lines, while the others are still handing theirs over.
    std::atomic<bool> go = false;
    std::vector<std::vector<int>> seenAfterOwnFlush(threads);
    std::vector<std::thread> callers;
    for (int t = 0; t < threads; ++t) {
        callers.emplace_back([&, t] {
            while (!go.load())
                std::this_thread::yield();
            for (int i = 0; i < perThread; ++i)
                Log::info(QStringLiteral("%1 thread %2 line %3").arg(token).arg(t).arg(i));
            Log::flush();
            seenAfterOwnFlush[t] = linesByThread(token, threads)[t];
        });
    }
    go.store(true);
    for (std::thread& caller : callers)
        caller.join();

    for (int t = 0; t < threads; ++t)
        EXPECT_EQ(seenAfterOwnFlush[t], expected) << "thread " << t << " right after its own flush";
    const std::vector<std::vector<int>> seen = linesByThread(token, threads);
    for (int t = 0; t < threads; ++t)
        EXPECT_EQ(seen[t], expected) << "thread " << t;
}

// Runs last among the log tests: stopping file writing lasts for the process.
TEST(LogTest, WritesEachLevelToTheFileUntilStopped)
{
    EXPECT_EQ(Log::directoryPath(), TemporaryLogFolder::path());
    EXPECT_EQ(Log::filePath(), TemporaryLogFolder::path() + QStringLiteral("/vorlentic.log"));

    Log::info(QStringLiteral("first of three"));
    Log::warn(QStringLiteral("second of three"));
    Log::error(QStringLiteral("third of three"));
    Log::flush();
    const QStringList lines = QString::fromUtf8(readLog()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3);
    const QString stamp = QStringLiteral(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} )");
    const QStringList expected
        = {QStringLiteral(R"(\[INFO\] first of three$)"), QStringLiteral(R"(\[WARN\] second of three$)"),
           QStringLiteral(R"(\[ERROR\] third of three$)")};
    for (int i = 0; i < 3; ++i) {
        const QString& line = lines[lines.size() - 3 + i];
        EXPECT_TRUE(QRegularExpression(stamp + expected[i]).match(line).hasMatch()) << line.toStdString();
    }

    const qint64 size = readLog().size();
    Log::stopFileWriting();
    Log::info(QStringLiteral("after the stop"));
    Log::error(QStringLiteral("after the stop"));
    Log::flush();
    EXPECT_EQ(readLog().size(), size);
}

}
