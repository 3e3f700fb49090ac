// `vorlentic --cleanup-batch` against the loopback provider.
#include "cli/CleanupBatchCommand.h"
#include "llm/ChatReplies.h"
#include "CommandProcess.h"
#include "cli/CleanupCLI.h"
#include "core/async/Sleep.h"
#include "core/store/InMemoryDefaults.h"
#include "core/time/VirtualClock.h"
#include "product/CleanupModel.h"
#include "product/Settings.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace {

FakeProvider::Response lightCleanup(const FakeProvider::Request& request)
{
    QString text = chatTranscript(request).trimmed();
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return chatAnswer(text);
}

void configure(CommandProcess& process, const FakeProvider& provider)
{
    process.useOwnOpenAIKey(provider.baseURL(), QStringLiteral("sk-batch-0123456789abcdef"));
}

const QByteArray threeItems = R"([
    {"id": "a", "raw": "so the quarterly numbers look fine and we ship on thursday"},
    {"id": 7, "raw": "please send the report to the whole team before the meeting", "app": "com.apple.mail"},
    {"raw": "the build takes twenty minutes which is a bit slow for the team", "profileTerms": ["Vorlentic"]}
])";

}

TEST(CleanupBatchCommandTest, RunsEveryItemAndWritesRecordsAndSummary)
{
    FakeProvider provider;
    provider.setFallback(lightCleanup);
    CommandProcess process;
    configure(process, provider);
    const QString input = process.writeFile(QStringLiteral("in.json"), threeItems);
    const QString output = process.home.filePath(QStringLiteral("out.json"));
    const CommandRun run = process.run({QStringLiteral("--cleanup-batch"), input, output,
                                        QStringLiteral("--concurrency"), QStringLiteral("2"), QStringLiteral("--mode"),
                                        QStringLiteral("light"), QStringLiteral("--no-fast-path")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString() << run.out.toStdString();
    EXPECT_TRUE(provider.violations().isEmpty()) << provider.violations().join(u'\n').toStdString();

    const QStringList lines = run.out.split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 5) << run.out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("cleanup-batch: Orvalis Vyn off"));
    static const QRegularExpression progress(QStringLiteral("^cleanup-batch: ([1-3])/3 (a|7|item3) clean \\d+ ms$"));
    QStringList seen;
    for (int i = 1; i <= 3; ++i) {
        const auto match = progress.match(lines[i]);
        ASSERT_TRUE(match.hasMatch()) << lines[i].toStdString();
        seen << match.captured(1) + match.captured(2);
    }
    seen.sort();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1a"), QStringLiteral("27"), QStringLiteral("3item3")}));
    const QJsonObject printed = QJsonDocument::fromJson(lines.mid(4).join(u'\n').toUtf8()).object();

    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject report = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(report[QStringLiteral("summary")].toObject(), printed);
    const QJsonObject summary = printed;
    EXPECT_EQ(summary[QStringLiteral("items")].toInt(), 3);
    EXPECT_EQ(summary[QStringLiteral("mode")].toString(), QStringLiteral("clean"));
    EXPECT_EQ(summary[QStringLiteral("model")].toString(), QStringLiteral("gpt-6-luna"));
    EXPECT_EQ(summary[QStringLiteral("errors")].toInt(), 0);
    EXPECT_EQ(summary[QStringLiteral("fastPath")].toInt(), 0);
    EXPECT_EQ(summary[QStringLiteral("itemTiers")].toObject(), (QJsonObject{{QStringLiteral("clean"), 3}}));

    const QJsonArray records = report[QStringLiteral("items")].toArray();
    ASSERT_EQ(records.size(), 3);
    const QStringList ids{QStringLiteral("a"), QStringLiteral("7"), QStringLiteral("item3")};
    for (int i = 0; i < 3; ++i) {
        const QJsonObject record = records[i].toObject();
        EXPECT_EQ(record[QStringLiteral("id")].toString(), ids[i]) << "input order";
        EXPECT_TRUE(record[QStringLiteral("final")].toString().endsWith(QLatin1Char('.')));
        EXPECT_EQ(record[QStringLiteral("tiers")].toArray(), (QJsonArray{QStringLiteral("clean")}));
        EXPECT_TRUE(record[QStringLiteral("error")].isNull())
            << record[QStringLiteral("error")].toString().toStdString();
        EXPECT_FALSE(record[QStringLiteral("identicalToRaw")].toBool());
        EXPECT_EQ(record[QStringLiteral("rewriteStyleAttemptedPlacement")].toString(), QStringLiteral("none"));
        EXPECT_TRUE(record.contains(QStringLiteral("layoutRoute")));
        EXPECT_TRUE(record[QStringLiteral("totalMs")].isDouble());
    }
    EXPECT_EQ(records[1].toObject()[QStringLiteral("app")].toString(), QStringLiteral("com.apple.mail"));
    EXPECT_EQ(records[1].toObject()[QStringLiteral("appCategory")].toString(), QStringLiteral("email"));
    EXPECT_TRUE(records[0].toObject()[QStringLiteral("app")].isNull());
}

TEST(CleanupBatchCommandTest, SimulatedEarlyCleanupDispatchesBlocksAndReportsTheRelease)
{
    FakeProvider provider;
    provider.setFallback(lightCleanup);
    CommandProcess process;
    configure(process, provider);
    // Four sentences: the first two make one finished block while the rest is
    // still "spoken"; a one-sentence item has nothing to dispatch.
    const QByteArray items = R"([
        {"id": "long", "raw": "The quarterly report covers revenue growth across every region we serve, including the new offices in the north and the smaller teams that joined us during the spring. The finance team reviewed each figure twice before the numbers went out to the board for approval last month. We expect questions about the marketing budget next week. The slides will be ready on Friday."},
        {"id": "short", "raw": "the slides will be ready on friday"}
    ])";
    const QString input = process.writeFile(QStringLiteral("early.json"), items);
    const QString output = process.home.filePath(QStringLiteral("early-out.json"));
    const CommandRun run = process.run({QStringLiteral("--cleanup-batch"), input, output,
                                        QStringLiteral("--simulate-early"), QStringLiteral("--no-fast-path")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString() << run.out.toStdString();

    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject report = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonArray records = report[QStringLiteral("items")].toArray();
    ASSERT_EQ(records.size(), 2);
    const QJsonObject longItem = records[0].toObject();
    const QJsonObject shortItem = records[1].toObject();
    EXPECT_GE(longItem[QStringLiteral("earlyBlocks")].toInt(), 1);
    EXPECT_EQ(shortItem[QStringLiteral("earlyBlocks")].toInt(-1), 0);
    for (const QJsonObject& record : {longItem, shortItem}) {
        EXPECT_TRUE(record[QStringLiteral("error")].isNull())
            << record[QStringLiteral("error")].toString().toStdString();
        EXPECT_TRUE(record[QStringLiteral("final")].toString().endsWith(QLatin1Char('.')));
        EXPECT_EQ(record.contains(QStringLiteral("earlyReleaseMs")), record[QStringLiteral("earlyUsed")].toBool());
    }
    const QJsonObject summary = report[QStringLiteral("summary")].toObject();
    int used = 0;
    for (const QJsonObject& record : {longItem, shortItem})
        used += record[QStringLiteral("earlyUsed")].toBool() ? 1 : 0;
    EXPECT_EQ(summary[QStringLiteral("earlyUsed")].toInt(-1), used);
    EXPECT_TRUE(summary.contains(QStringLiteral("earlyReleaseMedianMs")));
}

TEST(CleanupBatchCommandTest, WhatCanBeCheckedFailsBeforeAnyModelIsCalled)
{
    FakeProvider provider;
    provider.setFallback(lightCleanup);
    CommandProcess process;
    configure(process, provider);
    const QString good = process.writeFile(QStringLiteral("in.json"), threeItems);
    const QString broken = process.writeFile(QStringLiteral("broken.json"), "[{\"raw\": \"x\"");
    const QString output = process.home.filePath(QStringLiteral("out.json"));
    const QString missing = process.home.filePath(QStringLiteral("missing/out.json"));

    const struct {
        QStringList arguments;
        int status;
        QString err;
    } cases[] = {
        {{good}, 64, QStringLiteral("usage: --cleanup-batch IN.json OUT.json [--concurrency N] [cleanup flags]")},
        {{good, output, QStringLiteral("--concurrency"), QStringLiteral("0")},
         64,
         QStringLiteral("--concurrency needs a positive number")},
        {{broken, output}, 1, QStringLiteral("Could not read ") + broken + QStringLiteral(": ")},
        {{good, missing}, 1, QStringLiteral("Could not write ") + missing + QStringLiteral(": the folder ")},
        {{good, process.home.path()}, 1, QStringLiteral("Could not write ") + process.home.path()},
    };
    for (const auto& c : cases) {
        const CommandRun run = process.run(QStringList{QStringLiteral("--cleanup-batch")} + c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.err.startsWith(c.err)) << run.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(output));

    CommandProcess withoutKey;
    withoutKey.writeSettings("\"usesHostedService\":false,\"usesTalvenoraAccount\":false");
    const QString input = withoutKey.writeFile(QStringLiteral("in.json"), threeItems);
    const QString report = withoutKey.home.filePath(QStringLiteral("out.json"));
    const CommandRun noKey = withoutKey.run({QStringLiteral("--cleanup-batch"), input, report});
    EXPECT_EQ(noKey.status, 1);
    EXPECT_TRUE(noKey.err.startsWith(QStringLiteral("No cleanup model: "))) << noKey.err.toStdString();
    EXPECT_TRUE(provider.requests().isEmpty());

    // Verbatim needs no model and no key.
    const CommandRun verbatim = withoutKey.run(
        {QStringLiteral("--cleanup-batch"), input, report, QStringLiteral("--mode"), QStringLiteral("verbatim")});
    EXPECT_EQ(verbatim.status, 0) << verbatim.err.toStdString();
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonArray records = QJsonDocument::fromJson(file.readAll()).object()[QStringLiteral("items")].toArray();
    ASSERT_EQ(records.size(), 3);
    for (const QJsonValue& record : records) {
        EXPECT_EQ(record[QStringLiteral("itemTier")].toString(), QStringLiteral("verbatim"));
        EXPECT_EQ(record[QStringLiteral("final")], record[QStringLiteral("raw")]);
    }
}

namespace {

// Answers at once with the transcript and a full stop, except a transcript
// that says "stuck", which it answers only when cancelled.
class StuckOnOne : public LLMClient {
public:
    QString name() const override { return QStringLiteral("stuck-on-one"); }
    bool supportsConcurrentRequests() const override { return true; }
    QCoro::Task<QString> complete(LLMRequest request, LLMCallContext context) const override
    {
        const qsizetype open = request.user.indexOf(QStringLiteral("<transcript>"));
        const qsizetype close = request.user.lastIndexOf(QStringLiteral("</transcript>"));
        const QString text = request.user.mid(open + 12, close - open - 12);
        if (text.contains(QStringLiteral("stuck"))) {
            static VirtualClock never;
            auto waiting = Async::sleep(never, std::chrono::hours(1), context.cancellation);
            co_await waiting;
        }
        co_return text + QLatin1Char('.');
    }
};

}

TEST(CleanupBatchCommandTest, ADeadlineStillWritesTheRecordsOfTheItemsThatFinished)
{
    // Kept for the process: the item cut off runs on after the test.
    static Settings* const settings = [] {
        auto* made = new Settings(std::make_shared<InMemoryDefaults>());
        made->setCleanupModel(CleanupModel::luna6);
        made->setDictationLanguages({QStringLiteral("en")});
        made->setSkipLLMForShort(false);
        made->setSkipLLMWhenClean(false);
        return made;
    }();
    static const auto client = std::make_shared<StuckOnOne>();
    QTemporaryDir folder;
    const QString input = folder.filePath(QStringLiteral("in.json"));
    const QString output = folder.filePath(QStringLiteral("out.json"));
    {
        QFile file(input);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"([{"id": "a", "raw": "we ship the update on thursday"},
                       {"id": "b", "raw": "the build takes twenty minutes"},
                       {"id": "c", "raw": "this one is stuck in review"}])");
    }
    QStringList out;
    QStringList err;
    CleanupCLI::CommandEnvironment environment;
    environment.out = [&](const QString& line) { out.append(line); };
    environment.err = [&](const QString& line) { err.append(line); };
    environment.settings = settings;
    environment.makeClient = [](const Settings&) -> std::shared_ptr<const LLMClient> { return client; };
    environment.vynKey = [] { return std::nullopt; };
    environment.batchDeadline = std::chrono::milliseconds(1000);
    const CleanupCLI::Options options
        = CleanupCLI::parse({QStringLiteral("--concurrency"), QStringLiteral("1"), QStringLiteral("--mode"),
                             QStringLiteral("light"), QStringLiteral("--no-fast-path")});

    EXPECT_FALSE(CleanupCLI::runBatch(input, output, options, environment));
    ASSERT_FALSE(err.isEmpty());
    EXPECT_EQ(err.last(),
              QStringLiteral("cleanup-batch: deadline exceeded; the records of the 2 of 3 items that finished were "
                             "written to ")
                  + output);
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject report = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonArray records = report[QStringLiteral("items")].toArray();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].toObject()[QStringLiteral("id")].toString(), QStringLiteral("a"));
    EXPECT_EQ(records[1].toObject()[QStringLiteral("id")].toString(), QStringLiteral("b"));
    EXPECT_EQ(records[1].toObject()[QStringLiteral("final")].toString(),
              QStringLiteral("the build takes twenty minutes."));
    EXPECT_EQ(report[QStringLiteral("summary")].toObject()[QStringLiteral("items")].toInt(), 2);
}

// A batch in which nothing was cleaned is a failure, and entries left out are
// named with the reason.
TEST(CleanupBatchCommandTest, NothingCleanedEndsWithOneAndSkippedEntriesAreNamed)
{
    CommandProcess process;
    process.useOwnOpenAIKey(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("sk-batch-0123456789abcdef"));
    const QString output = process.home.filePath(QStringLiteral("out.json"));
    const QStringList light{QStringLiteral("--mode"), QStringLiteral("light"), QStringLiteral("--no-fast-path")};
    const QStringList verbatim{QStringLiteral("--mode"), QStringLiteral("verbatim")};
    const QString skipped = QStringLiteral("cleanup-batch: skipped x: it has no \"raw\" text");
    const struct {
        QByteArray input;
        QStringList flags;
        int status;
        QStringList errLines; // each must be among the lines on standard error
    } cases[] = {
        // Every item fails: the provider cannot be reached.
        {threeItems,
         light,
         1,
         {QStringLiteral("cleanup-batch: no item was cleaned; the 3 records with their errors "
                         "were written to ")
          + output}},
        {R"([{"id": "x", "text": "no raw here"}])",
         verbatim,
         1,
         {skipped, QStringLiteral("cleanup-batch: no item to clean in ")}},
        {R"([{"id": "x", "text": "no raw here"}, {"raw": "kept as it was"}])", verbatim, 0, {skipped}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        const QString input = process.writeFile(QStringLiteral("in.json"), c.input);
        const CommandRun run = process.run(QStringList{QStringLiteral("--cleanup-batch"), input, output} + c.flags, {},
                                           std::chrono::seconds(120));
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        const QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& expected : c.errLines)
            EXPECT_TRUE(
                std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.startsWith(expected); }))
                << expected.toStdString() << "\n"
                << run.err.toStdString();
    }
}
