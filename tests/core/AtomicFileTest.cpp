#include "core/io/AtomicFile.h"
#include "core/error/FileError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t modeOf(const QString& path)
{
    struct stat info { };
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0);
    return info.st_mode & 0777;
}

}

TEST(AtomicFile, WriteReplacesWholeFileWithFinalModeAndLeavesNoTemporary)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keys.json"));
    AtomicFile::write(path, "first");
    AtomicFile::write(path, "second", 0600);
    EXPECT_EQ(*AtomicFile::read(path, 100), QByteArray("second"));
    EXPECT_EQ(modeOf(path), mode_t(0600));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    AtomicFile::write(path, "public", 0644);
    EXPECT_EQ(modeOf(path), mode_t(0644));
}

TEST(AtomicFile, WriteIntoMissingFolderThrowsAndLeavesNothing)
{
    QTemporaryDir dir;
    EXPECT_THROW(AtomicFile::write(dir.filePath(QStringLiteral("missing/x")), "x"), FileError);
}

TEST(AtomicFile, ReadRefusesLinksAndOversizedFilesAndReportsMissing)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target"));
    const QString link = dir.filePath(QStringLiteral("link"));
    AtomicFile::write(target, "0123456789");
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);

    EXPECT_FALSE(AtomicFile::read(dir.filePath(QStringLiteral("absent")), 10).has_value());
    EXPECT_THROW(AtomicFile::read(link, 100), FileError);
    EXPECT_THROW(AtomicFile::read(target, 9), FileError);
    EXPECT_EQ(AtomicFile::read(target, 10)->size(), 10);
}

TEST(AtomicFile, RenameWithoutReplacingKeepsExistingTarget)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a"));
    const QString b = dir.filePath(QStringLiteral("b"));
    AtomicFile::write(a, "a");
    AtomicFile::write(b, "b");
    EXPECT_FALSE(AtomicFile::renameWithoutReplacing(a, b));
    EXPECT_EQ(*AtomicFile::read(b, 10), QByteArray("b"));
    QFile::remove(b);
    EXPECT_TRUE(AtomicFile::renameWithoutReplacing(a, b));
    EXPECT_EQ(*AtomicFile::read(b, 10), QByteArray("a"));
}

TEST(AtomicFile, MoveAsideNeverOverwritesAnEarlierCopy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.json"));
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    AtomicFile::write(path, "one");
    const auto first = AtomicFile::moveAside(path, when);
    AtomicFile::write(path, "two");
    const auto second = AtomicFile::moveAside(path, when);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, path + QStringLiteral(".malformed-20260304-050607"));
    EXPECT_NE(*first, *second);
    EXPECT_EQ(*AtomicFile::read(*first, 10), QByteArray("one"));
    EXPECT_EQ(*AtomicFile::read(*second, 10), QByteArray("two"));
    EXPECT_FALSE(QFile::exists(path));
}

TEST(AtomicFile, EnsurePrivateDirectoryRefusesOpenFoldersAndLinks)
{
    QTemporaryDir dir;
    const QString created = dir.filePath(QStringLiteral("a/b/private"));
    AtomicFile::ensureDirectory(created, 0700, true);
    EXPECT_EQ(modeOf(created), mode_t(0700));

    const QString open = dir.filePath(QStringLiteral("open"));
    ASSERT_EQ(::mkdir(QFile::encodeName(open).constData(), 0755), 0);
    ::chmod(QFile::encodeName(open).constData(), 0755);
    EXPECT_THROW(AtomicFile::ensureDirectory(open, 0700, true), FileError);
    EXPECT_NO_THROW(AtomicFile::ensureDirectory(open, 0755, false));

    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_EQ(::symlink(QFile::encodeName(created).constData(), QFile::encodeName(link).constData()), 0);
    EXPECT_THROW(AtomicFile::ensureDirectory(link, 0700, true), FileError);
}
