#include "usage/UsageTallyFileSystem.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

mode_t permissions(const QString& path)
{
    struct stat status { };
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 0777;
}

}

TEST(UsageTallyFileSystemTest, ReadsAtMostTheLimit)
{
    using Kind = UsageTallyFileSystem::ReadResult::Kind;
    QTemporaryDir root;
    const qint64 limit = UsageTallyFileSystem::maximumBytes;
    struct Case {
        const char* name;
        QString path;
        Kind kind;
    };
    const QList<Case> cases{
        {"no file", root.filePath(u"missing.json"_s), Kind::missing},
        {"a folder", root.path(), Kind::failed},
        {"an empty file", writeTestFile(root, u"empty.json"_s, {}), Kind::data},
        {"exactly the limit", writeTestFile(root, u"limit.json"_s, QByteArray(limit, 'x')), Kind::data},
        {"one byte more", writeTestFile(root, u"over.json"_s, QByteArray(limit + 1, 'x')), Kind::tooLarge},
    };
    for (const Case& c : cases) {
        const UsageTallyFileSystem::ReadResult result = UsageTallyFileSystem::liveRead(c.path);
        EXPECT_EQ(result.kind, c.kind) << c.name;
        if (c.kind == Kind::data) {
            EXPECT_EQ(result.bytes.size(), QFileInfo(c.path).size()) << c.name;
        }
    }
}

TEST(UsageTallyFileSystemTest, WritesAPrivateFileInOneStepAndNeverRenamesOverAFile)
{
    QTemporaryDir root;
    const QString folder = root.filePath(u"new/folder"_s);
    const QString path = folder + u"/usage-tally.json"_s;
    ASSERT_TRUE(UsageTallyFileSystem::stagedWrite("{}", path));
    ASSERT_TRUE(UsageTallyFileSystem::stagedWrite("{\"a\":1}", path));
    EXPECT_EQ(UsageTallyFileSystem::liveRead(path).bytes, "{\"a\":1}");
    EXPECT_EQ(permissions(path), 0600u);
    EXPECT_EQ(permissions(folder), 0700u);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"usage-tally.json"_s});
    // A folder that cannot be made: the parent is a regular file.
    EXPECT_FALSE(UsageTallyFileSystem::stagedWrite("{}", path + u"/inside.json"_s));

    const QString other = writeTestFile(root, u"other.json"_s, "kept");
    const UsageTallyFileSystem live = UsageTallyFileSystem::live();
    EXPECT_FALSE(live.renameExclusive(path, other));
    EXPECT_EQ(UsageTallyFileSystem::liveRead(other).bytes, "kept");
    EXPECT_TRUE(live.renameExclusive(path, root.filePath(u"moved.json"_s)));
    EXPECT_FALSE(QFile::exists(path));
}
