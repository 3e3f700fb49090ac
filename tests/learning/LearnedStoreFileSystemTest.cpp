// The live file functions: capped reads with their error numbers, staged
// writes that leave no temporary file and never a torn target, the
// exclusive rename, and the serial executor's order.
#include "learning/store/LearnedStoreFileSystem.h"
#include "learning/store/SerialStoreExecutor.h"

#include "LearnedStoreTestSupport.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using Read = LearnedStoreFileSystem::ReadResult;
using Staged = LearnedStoreFileSystem::StagedWriteResult;

namespace {

mode_t modeOf(const QString& path)
{
    struct stat info { };
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

QStringList temporaries(const QString& folder)
{
    return QDir(folder).entryList({u".learned-terms.*"_s}, QDir::Files | QDir::Hidden);
}

}

TEST(LearnedStoreFileSystem, ReadsWithErrorNumbers)
{
    QTemporaryDir dir;
    const QString file = dir.path() + u"/learned-terms.json"_s;
    EXPECT_EQ(LearnedStoreFileSystem::liveRead(file), Read::ofMissing());
    EXPECT_EQ(LearnedStoreFileSystem::liveRead(dir.path() + u"/no/such/file"_s), Read::ofMissing());
    put(file, QByteArray());
    EXPECT_EQ(LearnedStoreFileSystem::liveRead(file), Read::ofData({}));
    put(file, QByteArray(4000000, 'x'));
    EXPECT_EQ(LearnedStoreFileSystem::liveRead(file).bytes.size(), 4000000);
    put(file, QByteArray(4000001, 'x'));
    EXPECT_EQ(LearnedStoreFileSystem::liveRead(file), Read::ofFailure(EFBIG));
    EXPECT_EQ(LearnedStoreFileSystem::liveRead(dir.path()).kind, Read::Kind::failed);
    if (::geteuid() != 0) {
        ::chmod(QFile::encodeName(file).constData(), 0);
        EXPECT_EQ(LearnedStoreFileSystem::liveRead(file), Read::ofFailure(EACCES));
    }
}

TEST(LearnedStoreFileSystem, StagedWritesAreWholeAndPrivate)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u"/new/Learned"_s;
    const QString file = folder + u"/learned-terms.json"_s;
    const LearnedStoreFileSystem live = LearnedStoreFileSystem::live();
    ASSERT_TRUE(live.write("first", file));
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(dir.path() + u"/new"_s), 0700u);
    EXPECT_EQ(modeOf(file), 0600u);
    ASSERT_TRUE(live.write("second", file));
    EXPECT_EQ(contentOf(file), QByteArray("second"));
    EXPECT_EQ(modeOf(file), 0600u);

    int asked = 0;
    EXPECT_EQ(LearnedStoreFileSystem::liveStagedWrite("third", file, [&] { return ++asked, false; }), Staged::refused);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(contentOf(file), QByteArray("second"));
    EXPECT_TRUE(temporaries(folder).isEmpty());

    // A rename that cannot happen (a folder in the file's place) fails whole.
    const QString blocked = folder + u"/blocked.json"_s;
    QDir().mkpath(blocked + u"/inside"_s);
    EXPECT_EQ(LearnedStoreFileSystem::liveStagedWrite("fourth", blocked, {}), Staged::failed);
    EXPECT_TRUE(temporaries(folder).isEmpty());
}

TEST(LearnedStoreFileSystem, ExclusiveRenameNeverReplaces)
{
    QTemporaryDir dir;
    const QString a = dir.path() + u"/a"_s;
    const QString b = dir.path() + u"/b"_s;
    put(a, "a");
    put(b, "b");
    EXPECT_FALSE(LearnedStoreFileSystem::liveRenameExclusive(a, b));
    EXPECT_EQ(contentOf(a), QByteArray("a"));
    EXPECT_EQ(contentOf(b), QByteArray("b"));
    EXPECT_TRUE(LearnedStoreFileSystem::liveRenameExclusive(a, dir.path() + u"/c"_s));
    EXPECT_FALSE(QFile::exists(a));
}

TEST(LearnedStoreFileSystem, SerialExecutorRunsInOrderOneAtATime)
{
    SerialStoreExecutor executor;
    std::vector<int> order;
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    for (int i = 0; i < 200; ++i) {
        executor.run([&, i] {
            if (running.fetch_add(1) != 0)
                overlapped = true;
            order.push_back(i);
            running.fetch_sub(1);
        });
    }
    QSemaphore done;
    executor.run([&] { done.release(); });
    done.acquire();
    EXPECT_FALSE(overlapped);
    ASSERT_EQ(order.size(), 200u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}
