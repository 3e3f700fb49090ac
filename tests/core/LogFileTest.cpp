#include "core/log/LogFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <ctime>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QDateTime fixedNow(QDate(2024, 3, 5), QTime(7, 8, 9, 45));

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// A line of exactly `bytes` bytes, newline included.
QString lineOf(char fill, int bytes)
{
    return QString(bytes - 1, QLatin1Char(fill)) + QLatin1Char('\n');
}

QByteArray rotationLine(std::int64_t limit, std::int64_t generations)
{
    const QString text
        = QStringLiteral("Log rotated: earlier lines are in vorlentic.log.1 (limit %1 bytes, %2 older file%3 kept)")
              .arg(limit)
              .arg(generations)
              .arg(generations == 1 ? u""_s : u"s"_s);
    return LogFile::line(QStringLiteral("INFO"), text, fixedNow).toUtf8();
}

class LogFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString live() const { return dir.path() + QStringLiteral("/logs/vorlentic.log"); }
    LogFile make(std::int64_t limit, std::int64_t generations, LogFile::RenameFile rename = {}) const
    {
        return LogFile(
            live(), limit, generations, [] { return fixedNow; }, std::move(rename));
    }
    QByteArray generation(const LogFile& file, int n) const { return readAll(file.generationURL(n)); }
    bool exists(const QString& path) const { return QFileInfo::exists(path); }
};

TEST_F(LogFileTest, LineHasStampTagAndMessageInLocalTime)
{
    EXPECT_EQ(LogFile::line(QStringLiteral("WARN"), QStringLiteral("hello"), fixedNow),
              QStringLiteral("2024-03-05 07:08:09.045 [WARN] hello\n"));
    // The same instant given in UTC is still stamped in local time.
    EXPECT_EQ(LogFile::line(QStringLiteral("INFO"), QStringLiteral("x"), fixedNow.toUTC()),
              LogFile::line(QStringLiteral("INFO"), QStringLiteral("x"), fixedNow));
    // Lines within one second and across the next keep exact milliseconds.
    EXPECT_TRUE(LogFile::line(u"INFO"_s, u"m"_s, fixedNow.addMSecs(954)).startsWith(u"2024-03-05 07:08:09.999 "_s));
    EXPECT_TRUE(LogFile::line(u"INFO"_s, u"m"_s, fixedNow.addMSecs(955)).startsWith(u"2024-03-05 07:08:10.000 "_s));
    EXPECT_TRUE(LogFile::line(u"INFO"_s, u"m"_s, fixedNow.addSecs(-3600)).startsWith(u"2024-03-05 06:08:09.045 "_s));
    // A line break inside the message is kept as it is.
    EXPECT_EQ(LogFile::line(QStringLiteral("ERROR"), QStringLiteral("a\nb"), fixedNow),
              QStringLiteral("2024-03-05 07:08:09.045 [ERROR] a\nb\n"));

    const QRegularExpression shape(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} \[(INFO|WARN|ERROR)\] message ü\n$)"));
    for (const char* tag : {"INFO", "WARN", "ERROR"}) {
        const QString made
            = LogFile::line(QString::fromLatin1(tag), QStringLiteral("message ü"), QDateTime::currentDateTime());
        EXPECT_TRUE(shape.match(made).hasMatch()) << made.toStdString();
    }
}

// Puts TZ in place for one test and back afterwards; the C library reads it
// again at tzset().
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* rule)
        : m_had(qEnvironmentVariableIsSet("TZ"))
        , m_old(qgetenv("TZ"))
    {
        qputenv("TZ", rule);
        ::tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        ::tzset();
    }

private:
    bool m_had;
    QByteArray m_old;
};

TEST_F(LogFileTest, StampFollowsTheTimeZoneRuleTheCLibraryReads)
{
    struct Case {
        const char* rule;
        QDateTime at;
        const char* stamp;
    };
    const auto utc = [](int y, int mo, int d, int h, int mi, int s, int ms) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
    };
    const char* central = "CET-1CEST,M3.5.0,M10.5.0/3";
    const Case cases[] = {
        {central, utc(2024, 1, 15, 12, 0, 0, 250), "2024-01-15 13:00:00.250"},
        {central, utc(2024, 7, 15, 12, 0, 0, 250), "2024-07-15 14:00:00.250"},
        // The spring and autumn changes, a moment before and at the change.
        {central, utc(2024, 3, 31, 0, 59, 59, 999), "2024-03-31 01:59:59.999"},
        {central, utc(2024, 3, 31, 1, 0, 0, 0), "2024-03-31 03:00:00.000"},
        {central, utc(2024, 10, 27, 0, 59, 59, 500), "2024-10-27 02:59:59.500"},
        {central, utc(2024, 10, 27, 1, 0, 0, 500), "2024-10-27 02:00:00.500"},
        {"EST5EDT,M3.2.0,M11.1.0", utc(2023, 12, 31, 23, 30, 0, 7), "2023-12-31 18:30:00.007"},
        {"UTC0", utc(2025, 6, 1, 8, 9, 10, 11), "2025-06-01 08:09:10.011"},
    };
    for (const Case& c : cases) {
        ScopedTimeZone zone(c.rule);
        EXPECT_EQ(LogFile::line(QStringLiteral("INFO"), QStringLiteral("m"), c.at),
                  QString::fromLatin1(c.stamp) + QStringLiteral(" [INFO] m\n"))
            << c.rule;
    }
}

TEST_F(LogFileTest, LinesBelowTheLimitStayInOrderInOneFileAndTheFolderIsCreated)
{
    const LogFile file = make(1000, 2);
    file.append(QStringLiteral("one\n"));
    file.append(QStringLiteral("two ü\n"));
    EXPECT_EQ(readAll(live()), QByteArray("one\ntwo \xc3\xbc\n"));
    EXPECT_FALSE(exists(file.generationURL(1)));
    EXPECT_EQ(QFileInfo(file.generationURL(1)).fileName(), QStringLiteral("vorlentic.log.1"));
}

TEST_F(LogFileTest, TwoGenerationsShiftAndDropTheOldest)
{
    const LogFile file = make(300, 2);
    const QString a = lineOf('a', 100), b = lineOf('b', 100), c = lineOf('c', 100);
    const QString d = lineOf('d', 100), e = lineOf('e', 100), f = lineOf('f', 100);
    const QByteArray rotated = rotationLine(300, 2);
    for (const auto& l : {a, b, c})
        file.append(l); // exactly at the limit: no rotation yet

    file.append(d);
    EXPECT_EQ(readAll(live()), rotated + d.toUtf8()) << "the crossing line follows the rotation line";
    EXPECT_EQ(generation(file, 1), (a + b + c).toUtf8());
    EXPECT_FALSE(exists(file.generationURL(2)));

    file.append(e);
    EXPECT_EQ(generation(file, 2), (a + b + c).toUtf8());
    EXPECT_EQ(generation(file, 1), rotated + d.toUtf8());
    EXPECT_EQ(readAll(live()), rotated + e.toUtf8());

    file.append(f);
    EXPECT_EQ(generation(file, 2), rotated + d.toUtf8());
    EXPECT_EQ(generation(file, 1), rotated + e.toUtf8());
    EXPECT_EQ(readAll(live()), rotated + f.toUtf8());
    EXPECT_FALSE(exists(file.generationURL(3)));
}

TEST_F(LogFileTest, OneGenerationKeepsOnlyTheFirstOlderFile)
{
    const LogFile file = make(150, 1);
    for (char fill : {'a', 'b', 'c', 'd'})
        file.append(lineOf(fill, 100));
    EXPECT_EQ(generation(file, 1), rotationLine(150, 1) + lineOf('c', 100).toUtf8());
    EXPECT_EQ(readAll(live()), rotationLine(150, 1) + lineOf('d', 100).toUtf8());
    EXPECT_FALSE(exists(file.generationURL(2)));
}

TEST_F(LogFileTest, OutOfRangeSettingsAreClampedAndNoGenerationsMeansStartingOver)
{
    struct Case {
        std::int64_t limit, generations, storedLimit, storedGenerations;
    };
    for (const Case& c : {Case{0, 2, 1, 2}, Case{-5, 1, 1, 1}, Case{1, -3, 1, 0}, Case{2, 0, 2, 0}}) {
        const LogFile file = make(c.limit, c.generations);
        EXPECT_EQ(file.limit, c.storedLimit);
        EXPECT_EQ(file.generations, c.storedGenerations);
    }

    // Negative generations behave as none: the full file is deleted and the
    // crossing line starts a new one, without a rotation line.
    const LogFile file = make(0, -1);
    file.append(QStringLiteral("first\n"));
    file.append(QStringLiteral("second\n"));
    EXPECT_EQ(readAll(live()), QByteArray("second\n"));
    EXPECT_FALSE(exists(file.generationURL(1)));
}

TEST_F(LogFileTest, ALineLongerThanTheLimitIsWrittenWhole)
{
    const LogFile file = make(50, 2);
    const QString huge = lineOf('h', 400);
    file.append(huge); // missing file: no rotation
    EXPECT_EQ(readAll(live()), huge.toUtf8());
    EXPECT_FALSE(exists(file.generationURL(1)));

    file.append(huge); // non-empty file: rotated first
    EXPECT_EQ(generation(file, 1), huge.toUtf8());
    EXPECT_EQ(readAll(live()), rotationLine(50, 2) + huge.toUtf8());
}

TEST_F(LogFileTest, AFailedMoveKeepsTheLiveFileAndDropsTheLine)
{
    std::atomic<bool> failing = false;
    const LogFile file = make(200, 2, [&](const QString& from, const QString& to) {
        if (failing)
            return -1;
        return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData());
    });
    const QString a = lineOf('a', 100), b = lineOf('b', 100);
    file.append(a);
    file.append(b);

    failing = true;
    file.append(lineOf('x', 100));
    EXPECT_EQ(readAll(live()), (a + b).toUtf8()) << "neither the crossing line nor a rotation line";
    EXPECT_FALSE(exists(file.generationURL(1)));

    failing = false;
    const QString c = lineOf('c', 100);
    file.append(c);
    EXPECT_EQ(generation(file, 1), (a + b).toUtf8());
    EXPECT_EQ(readAll(live()), rotationLine(200, 2) + c.toUtf8());
}

TEST_F(LogFileTest, UnusablePlacesAreSkippedSilently)
{
    // The folder cannot be made: its path runs through a regular file.
    QFile plain(dir.path() + QStringLiteral("/plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    LogFile(dir.path() + QStringLiteral("/plain/logs/vorlentic.log"), 100, 2).append(QStringLiteral("lost\n"));
    EXPECT_FALSE(exists(dir.path() + QStringLiteral("/plain/logs")));

    // A link planted in place of the live file is not followed.
    const QString target = dir.path() + QStringLiteral("/target.txt");
    QFile targetFile(target);
    ASSERT_TRUE(targetFile.open(QIODevice::WriteOnly));
    targetFile.write("keep\n");
    targetFile.close();
    ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/logs")));
    ASSERT_TRUE(QFile::link(target, live()));
    make(1000, 2).append(QStringLiteral("redirected\n"));
    EXPECT_EQ(readAll(target), QByteArray("keep\n"));
}

// Splits every file (oldest first) into lines, checking each file's shape.
QStringList collectLines(const LogFile& file, int generations, int* rotationLines)
{
    QStringList lines;
    *rotationLines = 0;
    for (int n = generations; n >= 0; --n) {
        const QString path = n == 0 ? file.url : file.generationURL(n);
        if (!QFileInfo::exists(path))
            continue;
        const QByteArray bytes = readAll(path);
        EXPECT_LE(bytes.size(), file.limit) << path.toStdString();
        EXPECT_TRUE(bytes.endsWith('\n'));
        const QStringList inFile = QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < inFile.size(); ++i) {
            if (inFile[i].contains(QLatin1String("Log rotated:"))) {
                EXPECT_EQ(i, 0) << "a rotation line opens its file";
                ++*rotationLines;
                continue;
            }
            lines << inFile[i];
        }
    }
    return lines;
}

TEST_F(LogFileTest, ConcurrentWritersLoseAndRepeatNothing)
{
    const LogFile file = make(4000, 60);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&file, t] {
            for (int i = 0; i < 125; ++i)
                file.append(QStringLiteral("writer %1 line %2 %3\n").arg(t).arg(i).arg(QString(i % 17, u'x')));
        });
    }
    for (auto& thread : threads)
        thread.join();

    int rotations = 0;
    const QStringList lines = collectLines(file, 60, &rotations);
    ASSERT_FALSE(QFileInfo::exists(file.generationURL(60))) << "nothing may have been dropped";
    int files = 1;
    while (QFileInfo::exists(file.generationURL(files)))
        ++files;
    EXPECT_GT(files, 3);
    EXPECT_EQ(rotations, files - 1) << "each crossing rotates exactly once";

    ASSERT_EQ(lines.size(), 1000);
    QHash<QString, int> seen;
    for (const QString& line : lines)
        ++seen[line];
    const QRegularExpression whole(QStringLiteral(R"(^writer \d line \d+ x*$)"));
    for (int t = 0; t < 8; ++t) {
        int previous = -1;
        for (const QString& line : lines) {
            if (!whole.match(line).hasMatch()) {
                ADD_FAILURE() << "split or joined line: " << line.toStdString();
                continue;
            }
            if (!line.startsWith(QStringLiteral("writer %1 ").arg(t)))
                continue;
            const int index = line.section(QLatin1Char(' '), 3, 3).toInt();
            EXPECT_GT(index, previous) << "one writer's lines stay in order";
            previous = index;
        }
    }
    EXPECT_EQ(seen.size(), 1000);
}

TEST_F(LogFileTest, SeveralObjectsShareOneFile)
{
    const LogFile first = make(300, 10);
    const LogFile second = make(300, 10);
    QStringList written;
    for (int i = 0; i < 20; ++i) {
        const QString line = QStringLiteral("entry %1 %2\n").arg(i, 2, 10, QLatin1Char('0')).arg(QString(40, u'z'));
        (i % 2 ? second : first).append(line);
        written << line.chopped(1);
    }
    int rotations = 0;
    EXPECT_EQ(collectLines(first, 10, &rotations), written);
    int files = 1;
    while (QFileInfo::exists(first.generationURL(files)))
        ++files;
    EXPECT_EQ(rotations, files - 1);

    // A newcomer appends to the live file and leaves the older ones alone.
    const QByteArray before = readAll(live());
    const QByteArray older = readAll(first.generationURL(1));
    make(300, 10).append(QStringLiteral("late\n"));
    ASSERT_LE(before.size() + 5, 300);
    EXPECT_EQ(readAll(live()), before + "late\n");
    EXPECT_EQ(readAll(first.generationURL(1)), older);
}

}
