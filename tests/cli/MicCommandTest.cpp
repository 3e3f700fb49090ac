// `--mic` through the built executable, against the private sound server.
#include "cli/MicCommand.h"

#include "support/ChildEnvironment.h"
#include "support/TestSoundServer.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

struct MicRun {
    int status = -1;
    QString out;
    QString err;
};

MicRun runMic(const QStringList& arguments, const std::optional<QString>& pulseServer = std::nullopt)
{
    QTemporaryDir home;
    QProcessEnvironment environment = childEnvironment();
    for (const char* variable : {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        environment.insert(QString::fromLatin1(variable), home.filePath(QString::fromLatin1(variable)));
    if (pulseServer)
        environment.insert(u"PULSE_SERVER"_s, *pulseServer);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VORLENTIC_EXECUTABLE), QStringList{u"--mic"_s} + arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

}

TEST(MicCommand, DurationDefaultsToThreeSecondsAndRefusesOneOutOfRange)
{
    EXPECT_EQ(MicCommand::duration({}), 3s);
    EXPECT_EQ(MicCommand::duration({u"soon"_s}), 3s);
    EXPECT_EQ(MicCommand::duration({u"nan"_s}), 3s);
    EXPECT_EQ(MicCommand::duration({u"0.5"_s, u"ignored"_s}), 500ms);
    EXPECT_EQ(MicCommand::duration({u"3600"_s}), 1h);
    // Once stopped after 0.9 s (the nanoseconds wrapped) or never ended.
    for (const QString& refused : {u"1e10"_s, u"3e6"_s, u"3601"_s, u"-1"_s, u"1e300"_s})
        EXPECT_EQ(MicCommand::duration({refused}), std::nullopt) << refused.toStdString();
}

TEST(MicCommand, ADurationOutOfRangeIsAUsageErrorBeforeTheMicrophoneOpens)
{
    const MicRun run = runMic({u"1e10"_s});
    EXPECT_EQ(run.status, 64);
    EXPECT_EQ(run.out, QString());
    EXPECT_EQ(run.err, u"--mic: the duration must be a number of seconds from 0 to 3600\n"_s);
}

TEST(MicCommand, ReportsTheLevelsOfTheTestSource)
{
    SKIP_WITHOUT_TEST_SOUND_SERVER();
    const MicRun run = runMic({u"0.5"_s});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(u"microphone permission: "_s));
    EXPECT_TRUE(lines[0].endsWith(u" (3 = authorized)"_s));
    EXPECT_TRUE(lines[1].startsWith(u"level callbacks: "_s));
    EXPECT_FALSE(lines[1].startsWith(u"level callbacks: 0,"_s)) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(u", peak level: "_s));
}

TEST(MicCommand, MicrophoneThatCannotStartEndsWithOne)
{
    const MicRun run = runMic({u"0.2"_s}, u"unix:/nonexistent/pulse/native"_s);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.startsWith(u"mic error: "_s)) << run.err.toStdString() << run.out.toStdString();
}
