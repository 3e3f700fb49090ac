// Process facts from a folder laid out like /proc, and the end of a real
// process noticed through its process file descriptor.
#include "platform/linux/ProcProcessInfo.h"
#include "platform/linux/ProcessExitWatch.h"

#include "support/EventLoopPump.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

void writeFile(const QString& path, const QByteArray& text)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// "pid (comm) state ppid" and 18 more fields, starttime last.
QByteArray statLine(int pid, const QByteArray& command, char state, int parent, qint64 startTicks)
{
    QByteArray line = QByteArray::number(pid) + " (" + command + ") " + state + ' ' + QByteArray::number(parent);
    for (int i = 0; i < 17; ++i)
        line += " 0";
    return line + ' ' + QByteArray::number(startTicks) + " 0 0\n";
}

TEST(ProcProcessInfo, ReadsParentStateLaunchDateAndExecutable)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    writeFile(root.filePath(u"stat"_s), "cpu 1 2 3\nbtime 1700000000\nprocesses 9\n");
    const qint64 ticks = sysconf(_SC_CLK_TCK);
    // A command name with spaces and parentheses of its own.
    writeFile(root.filePath(u"42/stat"_s), statLine(42, "Web (Content) x", 'S', 7, 5 * ticks));
    ASSERT_TRUE(QFile::link(u"/usr/bin/env"_s, root.filePath(u"42/exe"_s)));
    writeFile(root.filePath(u"43/stat"_s), statLine(43, "gone", 'Z', 7, ticks));
    writeFile(root.filePath(u"44/stat"_s), "44 (truncated");

    const auto info = ProcProcessInfo::read(42, root.path());
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->command, u"Web (Content) x"_s);
    EXPECT_EQ(info->parentProcessID, 7);
    EXPECT_FALSE(info->ended);
    EXPECT_EQ(info->launchDate, QDateTime::fromSecsSinceEpoch(1700000005, Qt::UTC));
    EXPECT_EQ(info->executable, u"/usr/bin/env"_s);

    const auto zombie = ProcProcessInfo::read(43, root.path());
    ASSERT_TRUE(zombie.has_value());
    EXPECT_TRUE(zombie->ended);
    EXPECT_TRUE(zombie->executable.isEmpty());

    EXPECT_FALSE(ProcProcessInfo::read(44, root.path()).has_value());
    EXPECT_FALSE(ProcProcessInfo::read(45, root.path()).has_value());
    EXPECT_FALSE(ProcProcessInfo::read(0, root.path()).has_value());
}

TEST(ProcProcessInfo, GivesThisProcessTheSameLaunchDateAtEveryRead)
{
    const auto first = ProcProcessInfo::read(qint32(getpid()));
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(first->launchDate.isValid());
    EXPECT_EQ(ProcProcessInfo::read(qint32(getpid()))->launchDate, first->launchDate);
    EXPECT_EQ(first->parentProcessID, qint32(getppid()));
}

TEST(ProcessExitWatch, TellsOnceWhenTheProcessEnds)
{
    QProcess sleeper;
    sleeper.start(u"sleep"_s, {u"30"_s});
    ASSERT_TRUE(sleeper.waitForStarted(5000));
    const qint32 pid = qint32(sleeper.processId());
    int ends = 0;
    ProcessExitWatch watch(pid, [&] { ++ends; });
    ASSERT_TRUE(drainMainQueue());
    EXPECT_EQ(ends, 0);
    sleeper.kill();
    ASSERT_TRUE(pumpUntil([&] { return ends > 0; }));
    sleeper.waitForFinished(5000);
    ASSERT_TRUE(drainMainQueue());
    EXPECT_EQ(ends, 1);

    int goneEnds = 0;
    ProcessExitWatch gone(pid, [&] { ++goneEnds; });
    ASSERT_TRUE(pumpUntil([&] { return goneEnds > 0; })) << "a process that is not there counts as ended";
}

}
