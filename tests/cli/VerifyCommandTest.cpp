// `vorlentic --verify` run as a user runs it, against loopback providers.
#include "llm/FakeProvider.h"
#include "support/ChildEnvironment.h"
#include "support/EventLoopPump.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QByteArray key = "sk-verify-ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";

struct ProcessRun {
    int status = -1;
    QString out;
    QString err;
};

class VerifyCommandTest : public ::testing::Test {
protected:
    QTemporaryDir home;
    FakeProvider provider;

    // The OpenAI address comes from the user's settings file.
    void useOpenAIAddress(const QString& baseURL)
    {
        QDir().mkpath(home.filePath(QStringLiteral("XDG_CONFIG_HOME/Vorlentic")));
        QFile file(home.filePath(QStringLiteral("XDG_CONFIG_HOME/Vorlentic/defaults.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"openAIBaseURL":")" + baseURL.toUtf8() + "\"}");
    }

    ProcessRun run(const QStringList& arguments, const QByteArray& input = {})
    {
        QProcessEnvironment environment = childEnvironment();
        for (const char* variable : {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            environment.insert(QString::fromLatin1(variable), home.filePath(QString::fromLatin1(variable)));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VORLENTIC_EXECUTABLE), QStringList{QStringLiteral("--verify")} + arguments);
        EXPECT_TRUE(process.waitForStarted(10000));
        process.write(input);
        process.closeWriteChannel();
        // The provider answers from this thread's event loop meanwhile.
        EXPECT_TRUE(pumpUntil([&] { return process.state() == QProcess::NotRunning; }, 30s));
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
        ProcessRun result{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                          QString::fromUtf8(process.readAllStandardOutput()),
                          QString::fromUtf8(process.readAllStandardError())};
        EXPECT_FALSE(result.out.contains(QString::fromLatin1(key.left(12)))) << "the key never reaches the output";
        EXPECT_FALSE(result.err.contains(QString::fromLatin1(key.left(12))));
        return result;
    }
};

}

TEST_F(VerifyCommandTest, AcceptedKeyFromTheCommandLineAndFromStandardInput)
{
    useOpenAIAddress(provider.baseURL());
    provider.setFallback([](const FakeProvider::Request&) { return FakeProvider::Response::json(200, "{}"); });
    const ProcessRun inline_ = run({QStringLiteral("openai"), QString::fromLatin1(key)});
    EXPECT_EQ(inline_.status, 0);
    EXPECT_EQ(inline_.out,
              QStringLiteral("ok: Key accepted. Use the dictation test to check model access and credits.\n"));
    const ProcessRun piped = run({QStringLiteral("openai"), QStringLiteral("-")}, key + "\n");
    EXPECT_EQ(piped.status, 0);
    ASSERT_EQ(provider.requests().size(), 2);
    EXPECT_EQ(provider.requests()[1].header("Authorization"), "Bearer " + key);
    EXPECT_TRUE(provider.violations().isEmpty());
}

TEST_F(VerifyCommandTest, RejectedOrUnreachableEndsWithStatusOne)
{
    useOpenAIAddress(provider.baseURL());
    provider.reply(FakeProvider::Response::json(401, R"({"error":{"message":"bad key )" + key + "\"}}"));
    const ProcessRun rejected = run({QStringLiteral("openai"), QStringLiteral("-")}, key);
    EXPECT_EQ(rejected.status, 1);
    EXPECT_EQ(rejected.out, QStringLiteral("rejected: The key was rejected. Check that you copied the whole key.\n"));
    EXPECT_EQ(rejected.err, QStringLiteral("vorlentic: the key was not accepted\n"));

    QString closed;
    {
        FakeProvider gone;
        closed = gone.baseURL();
    }
    useOpenAIAddress(closed);
    const ProcessRun unreachable = run({QStringLiteral("openai"), QString::fromLatin1(key)});
    EXPECT_EQ(unreachable.status, 1);
    EXPECT_TRUE(unreachable.out.startsWith(QStringLiteral("rejected: "))) << unreachable.out.toStdString();
    // A network failure says nothing about the key.
    EXPECT_EQ(unreachable.err,
              QStringLiteral("vorlentic: the provider could not be reached; the key was not checked\n"));
}

TEST_F(VerifyCommandTest, UsageErrorsEndWith64OnStandardError)
{
    const ProcessRun missing = run({QStringLiteral("openai")});
    EXPECT_EQ(missing.status, 64);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_TRUE(missing.err.startsWith(QStringLiteral("usage: --verify openai|anthropic|assemblyai|orvalis KEY")));
    EXPECT_TRUE(missing.err.contains(QStringLiteral("KEY - reads the key from standard input")));

    const ProcessRun huge = run({QStringLiteral("openai"), QStringLiteral("-")}, QByteArray(10 * 1024, 'k') + "\n");
    EXPECT_EQ(huge.status, 64);
    EXPECT_TRUE(provider.requests().isEmpty());
}
