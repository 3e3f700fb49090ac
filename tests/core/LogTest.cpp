#include "core/log/Log.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    const QStringList expected = {QStringLiteral(R"(\[INFO\] first of three$)"),
                                  QStringLiteral(R"(\[WARN\] second of three$)"),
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
