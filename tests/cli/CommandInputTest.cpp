// What the commands do with bad input, hostile files, settings out of range
// and a sign-in nobody completed: a clear refusal with the right status,
// never a hang, a success that was none, or a settings file rewritten.
#include "llm/ChatReplies.h"
#include "CommandProcess.h"

#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {

bool hasLineStartingWith(const QString& text, const QString& start)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    return std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.startsWith(start); });
}

}

TEST(CommandInputTest, UsageErrorsEndWith64WithTheUsageOnStandardError)
{
    CommandProcess process;
    const struct {
        QStringList arguments;
        QString usage;
    } cases[] = {
        {{QStringLiteral("--cleanup")}, QStringLiteral("usage: --cleanup TEXT [cleanup flags]")},
        {{QStringLiteral("--cleanup"), QStringLiteral("--mode"), QStringLiteral("light")},
         QStringLiteral("usage: --cleanup TEXT [cleanup flags]")},
        {{QStringLiteral("--translate")}, QStringLiteral("usage: --translate LANGCODE \"text\"")},
        {{QStringLiteral("--near-verbatim-check")}, QStringLiteral("usage: --near-verbatim-check PAIRS.json")},
        {{QStringLiteral("--print-system-prompt"), QStringLiteral("--mode")}, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CommandRun run = process.run(c.arguments);
        EXPECT_EQ(run.status, 64);
        EXPECT_EQ(run.out, QString());
        EXPECT_FALSE(run.err.isEmpty());
        EXPECT_TRUE(run.err.startsWith(c.usage)) << run.err.toStdString();
    }
}

// A pipe with no writer, an endless device and a folder are refused at once,
// by every command that reads a file it is given.
TEST(CommandInputTest, OnlyRegularFilesAreReadAndNeverMoreThanTheLimit)
{
    CommandProcess process;
    const QString fifo = process.home.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = process.home.path();
    const QString output = process.home.filePath(QStringLiteral("out.json"));
    const std::pair<QString, QString> hostile[] = {
        {fifo, QStringLiteral("not a regular file")},
        {QStringLiteral("/dev/zero"), QStringLiteral("not a regular file")},
        {folder, QStringLiteral("Is a directory")},
    };
    for (const auto& [path, reason] : hostile) {
        const struct {
            QStringList arguments;
            int status;
            QString message;
        } commands[] = {
            {{QStringLiteral("--cleanup-file"), path}, 1, QStringLiteral("Could not read transcript: ") + reason},
            {{QStringLiteral("--near-verbatim-check"), path},
             1,
             QStringLiteral("Could not read ") + path + QStringLiteral(": ") + reason},
            {{QStringLiteral("--cleanup"), QStringLiteral("--prompt-file"), path, QStringLiteral("hello")},
             64,
             QStringLiteral("Could not read ") + path + QStringLiteral(": ") + reason},
            {{QStringLiteral("--cleanup-batch"), path, output},
             1,
             QStringLiteral("Could not read ") + path + QStringLiteral(": ") + reason},
        };
        for (const auto& c : commands) {
            SCOPED_TRACE(c.arguments.join(u' ').toStdString());
            const CommandRun run = process.run(c.arguments, {}, 30s);
            EXPECT_EQ(run.status, c.status);
            EXPECT_TRUE(hasLineStartingWith(run.err, c.message)) << run.err.toStdString();
        }
    }
}

TEST(CommandInputTest, ATranscriptThatIsNotUtf8OrTooLongIsRefused)
{
    CommandProcess process;
    // The local work of a failing run grows with the text: it is bounded here.
    const QString huge = process.writeFile(QStringLiteral("huge.txt"), QByteArray(8 * 1024 * 1024 + 1, 'a'));
    const CommandRun tooLong = process.run({QStringLiteral("--cleanup-file"), huge});
    EXPECT_EQ(tooLong.status, 1);
    EXPECT_EQ(tooLong.err, QStringLiteral("Could not read transcript: the file is larger than 8 MB\n"));

    const QString path = process.writeFile(QStringLiteral("latin1.txt"), "caf\xe9 au lait");
    const CommandRun run
        = process.run({QStringLiteral("--cleanup-file"), path, QStringLiteral("--mode"), QStringLiteral("verbatim")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, QString());
    EXPECT_EQ(run.err,
              QStringLiteral("Could not read transcript: the file is not UTF-8 text (invalid byte at offset 3)\n"));
}

// A model time-out that cannot be a deadline is refused before any model call.
TEST(CommandInputTest, AModelTimeoutOutOfRangeIsRefused)
{
    FakeProvider provider;
    provider.setFallback([](const FakeProvider::Request&) { return chatAnswer(QStringLiteral("Hello there.")); });
    for (const QByteArray stored : {"3e6", "1e9", "1e300", "-1"}) {
        SCOPED_TRACE(stored.toStdString());
        CommandProcess process;
        process.writeSettings("\"usesHostedService\":false,\"usesTalvenoraAccount\":false,\"openAIBaseURL\":\""
                              + provider.baseURL().toUtf8() + "\",\"llmTimeout\":" + stored);
        process.environment.insert(QStringLiteral("OPENAI_API_KEY"), QStringLiteral("sk-timeout-0123456789abcdef"));
        const CommandRun run = process.run({QStringLiteral("--cleanup"), QStringLiteral("hello"),
                                            QStringLiteral("there"), QStringLiteral("--no-fast-path")});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("The setting \"llmTimeout\" ("))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("must be a number of seconds from 0 to 86400")));
    }
    EXPECT_TRUE(provider.requests().isEmpty());
}

// With the account chosen and nobody signed in, each command ends with a
// reason instead of waiting forever on its own shared session.
TEST(CommandInputTest, AccountModeWithoutASignInEndsWithAReason)
{
    CommandProcess process;
    process.writeSettings("\"usesHostedService\":false,\"usesTalvenoraAccount\":true");
    const QString batch = process.writeFile(QStringLiteral("in.json"), R"([{"raw": "so we ship it on thursday"}])");
    const QStringList commands[] = {
        {QStringLiteral("--cleanup"), QStringLiteral("so"), QStringLiteral("we"), QStringLiteral("ship"),
         QStringLiteral("--no-fast-path")},
        {QStringLiteral("--translate"), QStringLiteral("de"), QStringLiteral("we ship on thursday")},
        {QStringLiteral("--cleanup-batch"), batch, process.home.filePath(QStringLiteral("out.json")),
         QStringLiteral("--no-fast-path")},
    };
    for (const QStringList& arguments : commands) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const CommandRun run = process.run(arguments, {}, 60s);
        EXPECT_EQ(run.status, 1) << run.out.toStdString();
        EXPECT_FALSE(run.err.isEmpty());
    }
}

// A read-only command leaves the settings file byte for byte as it was, even
// where a first run would decide something and a value (a lone surrogate)
// has no UTF-8 form.
TEST(CommandInputTest, ACommandNeverRewritesTheSettingsFile)
{
    CommandProcess process;
    process.writeSettings(R"("dictionaryText":"odd \ud800 text","llmTimeout":6)");
    const QString path = process.home.filePath(QStringLiteral("XDG_CONFIG_HOME/Vorlentic/defaults.json"));
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray original = before.readAll();
    const CommandRun run = process.run(
        {QStringLiteral("--cleanup"), QStringLiteral("hello"), QStringLiteral("--mode"), QStringLiteral("verbatim")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), original);
}
