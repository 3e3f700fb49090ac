#include "core/io/BoundedRead.h"
#include "core/error/FileError.h"
#include "core/io/AtomicFile.h"
#include "core/text/Utf8Validation.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

// Each refusal comes at once: a pipe with no writer and an endless device are
// neither waited on nor read.
TEST(BoundedReadTest, ReadsOnlyRegularFilesWithinTheLimit)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(u"fifo"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString small = writeTestFile(dir, u"small.txt"_s, "0123456789");
    const QString link = dir.filePath(u"link"_s);
    ASSERT_TRUE(QFile::link(small, link));

    struct Case {
        QString path;
        BoundedRead::Links links;
        FileError::Kind kind;
        QString reason;
    };
    const Case cases[] = {
        {dir.filePath(u"absent"_s), BoundedRead::Links::follow, FileError::Kind::missing,
         u"No such file or directory"_s},
        {fifo, BoundedRead::Links::follow, FileError::Kind::notRegular, u"not a regular file"_s},
        {u"/dev/zero"_s, BoundedRead::Links::follow, FileError::Kind::notRegular, u"not a regular file"_s},
        {dir.path(), BoundedRead::Links::follow, FileError::Kind::notRegular, u"Is a directory"_s},
        {small, BoundedRead::Links::follow, FileError::Kind::tooLarge, u"the file is larger than 9 bytes"_s},
        {link, BoundedRead::Links::refuse, FileError::Kind::symlink, u"the file is a symbolic link"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        try {
            BoundedRead::regularFile(c.path, 9, c.links);
            ADD_FAILURE() << "read";
        } catch (const FileError& error) {
            EXPECT_EQ(error.kind(), c.kind);
            EXPECT_EQ(error.description(), c.reason);
        }
    }
    EXPECT_EQ(BoundedRead::regularFile(link, 10), "0123456789");
    EXPECT_EQ(BoundedRead::sizeText(64 * 1024 * 1024), u"64 MB"_s);
}

// A private file is read through the same helper: a pipe put in its place
// does not hang the store that reads it.
TEST(BoundedReadTest, APrivateFileReplacedByAPipeIsRefusedAtOnce)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(u"defaults.json"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_THROW(AtomicFile::read(fifo, 100), FileError);
}

TEST(Utf8ValidationTest, NamesTheFirstByteThatIsNotUtf8)
{
    const std::pair<QByteArray, std::optional<qsizetype>> cases[] = {
        {"plain", std::nullopt},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", std::nullopt},
        {"ab\xff", 2},
        {"caf\xc3", 3}, // cut short at the end
        {"x\xc3(y", 1}, // lead without its continuation
        {"\xc0\xaf", 0}, // overlong '/'
        {"ok\xed\xa0\x80", 2}, // a surrogate
        {"\xf4\x90\x80\x80", 0}, // above U+10FFFF
        {"a\x80", 1}, // a stray continuation byte
        {QByteArray("nul\0ok", 6), std::nullopt},
    };
    for (const auto& [bytes, offset] : cases)
        EXPECT_EQ(Utf8Validation::firstInvalidByte(bytes), offset) << bytes.toHex().toStdString();
}
