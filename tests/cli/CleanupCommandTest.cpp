// `vorlentic --cleanup` and `--cleanup-file` against the loopback provider.
#include "llm/ChatReplies.h"
#include "CommandProcess.h"
#include "support/EndlessHttpPeer.h"

#include <QJsonDocument>
#include <QTcpServer>
#include <sys/resource.h>

namespace {

// A light cleanup: no leading filler, a capital first letter and a full stop.
FakeProvider::Response lightCleanup(const FakeProvider::Request& request)
{
    QString text = chatTranscript(request).trimmed();
    if (text.startsWith(QStringLiteral("um ")))
        text.remove(0, 3);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return chatAnswer(text);
}

void configure(CommandProcess& process, const FakeProvider& provider)
{
    process.useOwnOpenAIKey(provider.baseURL(), QStringLiteral("sk-cleanup-0123456789abcdef"));
}

// The lines before the report, and the report.
std::pair<QStringList, QJsonObject> split(const CommandRun& run)
{
    const qsizetype start = run.out.indexOf(QStringLiteral("\n{"));
    const QString head = start < 0 ? run.out : run.out.left(start);
    const QJsonObject report
        = start < 0 ? QJsonObject() : QJsonDocument::fromJson(run.out.mid(start + 1).toUtf8()).object();
    return {head.split(QLatin1Char('\n'), Qt::SkipEmptyParts), report};
}

const QString transcript = QStringLiteral("um so the quarterly numbers look fine and we ship the update on thursday");

}

TEST(CleanupCommandTest, CleansOneTranscriptThroughTheModelAndReportsIt)
{
    FakeProvider provider;
    provider.setFallback(lightCleanup);
    CommandProcess process;
    configure(process, provider);
    QStringList arguments{QStringLiteral("--cleanup")};
    arguments << transcript.split(QLatin1Char(' '));
    arguments << QStringLiteral("--mode") << QStringLiteral("light") << QStringLiteral("--no-fast-path");
    const CommandRun run = process.run(arguments);
    EXPECT_EQ(run.status, 0) << run.err.toStdString() << run.out.toStdString();
    EXPECT_TRUE(provider.violations().isEmpty()) << provider.violations().join(u'\n').toStdString();
    EXPECT_FALSE(provider.requests().isEmpty());

    const auto [lines, report] = split(run);
    ASSERT_GE(lines.size(), 3) << run.out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("cleanup: Orvalis Vyn off"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("cleanup: policy "))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("; mode clean; app other; priority o"))) << lines[1].toStdString();
    EXPECT_EQ(lines.last(), QStringLiteral("cleanup: section 1 of 1"));

    EXPECT_EQ(report.size(), 24);
    EXPECT_TRUE(report[QStringLiteral("success")].toBool());
    EXPECT_EQ(report[QStringLiteral("source")].toString(), QStringLiteral("text_file"));
    EXPECT_TRUE(report[QStringLiteral("inputFile")].isNull());
    EXPECT_EQ(report[QStringLiteral("model")].toString(), QStringLiteral("gpt-6-luna"));
    EXPECT_EQ(report[QStringLiteral("inputText")].toString(), transcript);
    EXPECT_NE(report[QStringLiteral("outputText")].toString(), transcript);
    EXPECT_EQ(report[QStringLiteral("inputCharacters")].toInt(), transcript.size());
    EXPECT_EQ(report[QStringLiteral("chunkCount")].toInt(), 1);
    EXPECT_EQ(report[QStringLiteral("rewriteStyle")].toString(), QStringLiteral("light"));
    EXPECT_FALSE(report[QStringLiteral("fastPath")].toBool());
    EXPECT_EQ(report[QStringLiteral("fallbackCount")].toInt(), 0);
    EXPECT_TRUE(report[QStringLiteral("fullyCleaned")].toBool());
    EXPECT_FALSE(report[QStringLiteral("requiresRecovery")].toBool());
    EXPECT_EQ(report[QStringLiteral("sections")].toArray().size(), 1);
    EXPECT_TRUE(report[QStringLiteral("error")].isNull());
}

TEST(CleanupCommandTest, KeepsTheEvidenceOfAFileAndRefusesAReportItCannotWrite)
{
    FakeProvider provider;
    provider.setFallback(lightCleanup);
    CommandProcess process;
    configure(process, provider);
    const QString input = process.home.filePath(QStringLiteral("transcript.txt"));
    {
        QFile file(input);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(transcript.toUtf8());
    }
    const QString reportPath = process.home.filePath(QStringLiteral("evidence.json"));
    const CommandRun run
        = process.run({QStringLiteral("--cleanup-file"), input, QStringLiteral("--report"), reportPath,
                       QStringLiteral("--mode"), QStringLiteral("light"), QStringLiteral("--no-fast-path")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const auto [lines, report] = split(run);
    EXPECT_EQ(report[QStringLiteral("inputFile")].toString(), input);
    QFile kept(reportPath);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(kept.readAll()).object(), report);

    // Refused before any model is called, and nothing is printed as a report.
    const qsizetype sent = provider.requests().size();
    for (const QString& unwritable :
         {process.home.filePath(QStringLiteral("missing/evidence.json")), process.home.path()}) {
        const CommandRun refused
            = process.run({QStringLiteral("--cleanup-file"), input, QStringLiteral("--report"), unwritable,
                           QStringLiteral("--mode"), QStringLiteral("light"), QStringLiteral("--no-fast-path")});
        EXPECT_EQ(refused.status, 1) << unwritable.toStdString();
        EXPECT_TRUE(refused.err.startsWith(QStringLiteral("Could not write cleanup evidence: ")))
            << refused.err.toStdString();
        EXPECT_FALSE(refused.out.contains(QLatin1Char('{')));
    }
    EXPECT_EQ(provider.requests().size(), sent);
}

TEST(CleanupCommandTest, VerbatimFailuresAndUsage)
{
    FakeProvider provider;
    provider.setFallback([](const FakeProvider::Request&) {
        return FakeProvider::Response::json(500, R"({"error":{"message":"down"}})");
    });
    CommandProcess process;
    configure(process, provider);

    // Verbatim: no policy line, no model, the transcript unchanged.
    const CommandRun verbatim = process.run({QStringLiteral("--cleanup"), QStringLiteral("say"), QStringLiteral("it"),
                                             QStringLiteral("--mode"), QStringLiteral("verbatim")});
    EXPECT_EQ(verbatim.status, 0) << verbatim.err.toStdString();
    const auto [verbatimLines, plain] = split(verbatim);
    EXPECT_EQ(verbatimLines, QStringList{QStringLiteral("cleanup: Orvalis Vyn off")});
    EXPECT_EQ(plain[QStringLiteral("outputText")].toString(), QStringLiteral("say it"));
    EXPECT_EQ(plain[QStringLiteral("note")].toString(), QStringLiteral("verbatim"));
    EXPECT_TRUE(plain[QStringLiteral("fastPath")].toBool());
    EXPECT_TRUE(plain[QStringLiteral("fullyCleaned")].toBool());
    EXPECT_TRUE(provider.requests().isEmpty());

    // The provider fails: the local fallback is typed, but the run failed.
    QStringList arguments{QStringLiteral("--cleanup")};
    arguments << transcript.split(QLatin1Char(' ')) << QStringLiteral("--mode") << QStringLiteral("light")
              << QStringLiteral("--no-fast-path");
    const CommandRun failed = process.run(arguments);
    EXPECT_EQ(failed.status, 1);
    const auto [failedLines, report] = split(failed);
    EXPECT_FALSE(report[QStringLiteral("success")].toBool());
    EXPECT_TRUE(report[QStringLiteral("requiresRecovery")].toBool());
    EXPECT_FALSE(report[QStringLiteral("error")].toString().isEmpty());
    EXPECT_TRUE(failed.err.startsWith(QStringLiteral("cleanup failed: "))) << failed.err.toStdString();

    const struct {
        QStringList arguments;
        int status;
        QString err;
    } misuse[] = {
        {{QStringLiteral("--cleanup-file")},
         64,
         QStringLiteral("usage: --cleanup-file PATH [--report JSON_PATH] [cleanup flags]\n")},
        {{QStringLiteral("--cleanup"), QStringLiteral("--mode"), QStringLiteral("loud")},
         64,
         QStringLiteral("--mode must be full, light or verbatim\n")},
        {{QStringLiteral("--cleanup-file"), process.home.filePath(QStringLiteral("absent.txt"))},
         1,
         QStringLiteral("Could not read transcript: ")},
    };
    for (const auto& c : misuse) {
        const CommandRun run = process.run(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.err.startsWith(c.err)) << run.err.toStdString();
    }
}

TEST(CleanupCommandTest, AFastPathNeedsNoKeyAndARunWithoutAModelKeepsTheLocalText)
{
    CommandProcess process;
    process.writeSettings("\"usesHostedService\":false,\"usesTalvenoraAccount\":false");

    const CommandRun fast = process.run({QStringLiteral("--cleanup"), QStringLiteral("--mode"), QStringLiteral("light"),
                                         QStringLiteral("Hello there.")});
    EXPECT_EQ(fast.status, 0) << fast.err.toStdString();
    const auto [fastLines, fastReport] = split(fast);
    EXPECT_TRUE(fastReport[QStringLiteral("fastPath")].toBool());
    EXPECT_EQ(fastReport[QStringLiteral("outputText")].toString(), QStringLiteral("Hello there."));

    QStringList arguments{QStringLiteral("--cleanup")};
    arguments << QStringLiteral("hello there.  this needs   the model") << QStringLiteral("--mode")
              << QStringLiteral("light") << QStringLiteral("--no-fast-path");
    const CommandRun noModel = process.run(arguments);
    EXPECT_EQ(noModel.status, 1);
    const auto [lines, report] = split(noModel);
    EXPECT_FALSE(report[QStringLiteral("success")].toBool());
    EXPECT_EQ(report[QStringLiteral("outputText")].toString(), QStringLiteral("hello there. this needs the model"));
    EXPECT_TRUE(noModel.err.startsWith(QStringLiteral("cleanup failed: Add an OpenAI or Anthropic API key")))
        << noModel.err.toStdString();
}

// An endpoint whose reply never ends: the call fails by its deadline, and the
// process never holds much more than the reply's cap (Qt's HTTP thread would
// read the endless body into memory for as long as the call waited).
TEST(CleanupCommandTest, AnEndlessReplyEndsOnTimeWithoutFillingTheMemory)
{
    using Framing = EndlessHttpPeer::Framing;
    for (const Framing framing : {Framing::chunked, Framing::untilClosed}) {
        SCOPED_TRACE(int(framing));
        EndlessHttpPeer peer("application/json", R"({"choices": [{"message": {"content": ")",
                             QByteArray(65536, 'x'), framing);
        CommandProcess process;
        process.writeSettings("\"usesHostedService\":false,\"usesTalvenoraAccount\":false,\"openAIBaseURL\":\""
                              + peer.baseURL().toUtf8() + "\",\"llmTimeout\":3");
        process.environment.insert(QStringLiteral("OPENAI_API_KEY"), QStringLiteral("sk-endless-0123456789abcdef"));
        const auto started = std::chrono::steady_clock::now();
        const CommandRun run = process.run({QStringLiteral("--cleanup"), transcript, QStringLiteral("--no-fast-path")});
        const auto took = std::chrono::steady_clock::now() - started;

        EXPECT_EQ(run.status, 1) << run.err.toStdString();
        EXPECT_GE(peer.requests(), 1);
        EXPECT_LT(took, std::chrono::seconds(3 + 5));
        // The largest child so far (these runs are this test's only ones), in KiB.
        rusage usage{};
        ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
        EXPECT_LT(usage.ru_maxrss, 100 * 1024) << "peak memory of the run, KiB";
    }
}

// A long transcript takes seconds of local work before its first model call;
// with the provider refusing every connection the run ends before that work,
// with the connection's reason and status 1.
TEST(CleanupCommandTest, ALongTranscriptWhoseProviderRefusesFailsBeforeItsLocalWork)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close(); // nothing listens there now: every connection is refused
    CommandProcess process;
    process.useOwnOpenAIKey(QStringLiteral("http://127.0.0.1:%1").arg(port),
                            QStringLiteral("sk-refused-0123456789abcdef"));
    QByteArray text;
    const QByteArray sentence = "so um the quarterly numbers look fine and we ship the update on thursday. ";
    while (text.size() < 4 * 1024 * 1024)
        text += sentence;
    const QString path = process.writeFile(QStringLiteral("long.txt"), text);

    rusage before{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &before), 0);
    const CommandRun run = process.run({QStringLiteral("--cleanup-file"), path});
    rusage after{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &after), 0);

    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("cleanup failed: Could not connect to the server.")))
        << run.err.toStdString();
    const auto [lines, report] = split(run);
    EXPECT_FALSE(report.value(QStringLiteral("success")).toBool());
    // The whole text's local work took about 9 s of processor time; what is
    // left (reading, sectioning, the report) takes about 2.
    const double cpu = double(after.ru_utime.tv_sec - before.ru_utime.tv_sec)
        + double(after.ru_utime.tv_usec - before.ru_utime.tv_usec) / 1e6;
    EXPECT_LT(cpu, 5.0) << "seconds of processor time";
}
