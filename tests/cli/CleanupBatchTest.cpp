#include "cli/CleanupBatch.h"
#include "cli/BatchFileError.h"
#include "cli/CleanupBatchSummary.h"
#include "cli/CleanupCLI.h"
#include "cli/CleanupEvidence.h"
#include "cli/CleanupVyn.h"
#include "cli/StylePlacementProbe.h"
#include "core/io/AtomicFile.h"
#include "core/store/InMemoryDefaults.h"
#include "product/Settings.h"
#include "support/TaskProbe.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace CleanupCLI;

namespace {

class Lines {
public:
    PrintLine printer()
    {
        return [this](const QString& line) { lines.append(line); };
    }
    QStringList lines;
};

}

TEST(CleanupBatchTest, ParsesItemsAndTheLayoutHint)
{
    const auto batch = parseBatch(R"({"layoutHint": true, "items": [
        {"id": "a", "raw": "one", "app": "com.example.mail", "languages": ["en", 3], "chineseVariant": "zz",
         "profileTerms": ["NIF"], "continues": true, "precedingText": "Hi", "customInstructions": "short",
         "rewritePromptOverride": ""},
        {},
        {"raw": "three", "id": 7, "app": 5, "continues": 1},
        {"id": "no text"},
        {"raw": "five"}
    ]})");
    ASSERT_TRUE(batch);
    EXPECT_TRUE(batch->layoutHint);
    ASSERT_EQ(batch->items.size(), 3);
    const Item& first = batch->items[0];
    EXPECT_EQ(first.id, QStringLiteral("a"));
    EXPECT_EQ(first.languages, QStringList{QStringLiteral("en")});
    EXPECT_EQ(first.chineseVariant, QStringLiteral("zz"));
    EXPECT_TRUE(first.continues);
    EXPECT_EQ(first.rewritePromptOverride, QString());
    EXPECT_EQ(batch->items[1].id, QStringLiteral("7"));
    EXPECT_FALSE(batch->items[1].app) << "a value of another type counts as absent";
    EXPECT_FALSE(batch->items[1].continues);
    EXPECT_EQ(batch->items[2].id, QStringLiteral("item5")) << "skipped entries count";

    EXPECT_FALSE(parseBatch(R"({"layoutHint": 1, "items": []})")->layoutHint);
    // Repeated identifiers are kept: records are matched by position, not by id.
    EXPECT_EQ(parseBatch(R"([{"id": "x", "raw": "a"}, {"id": "x", "raw": "b"}])")->items.size(), 2);

    for (const QByteArray& wrongShape : {QByteArray(R"({"list": []})"), QByteArray("[1]"), QByteArray("3"),
                                         QByteArray(R"([{"raw": "a", "rewritePromptOverride": 1}])")})
        EXPECT_FALSE(parseBatch(wrongShape)) << wrongShape.constData();
    EXPECT_THROW(parseBatch("[{\"raw\": "), BatchFileError);
}

TEST(CleanupBatchTest, ReadingABadFileSaysWhyAndGivesNothing)
{
    QTemporaryDir folder;
    const struct {
        const char* name;
        QString path;
        QString start;
    } cases[] = {
        {"missing", folder.filePath(QStringLiteral("none.json")), QStringLiteral("Could not read ")},
        {"not JSON", writeTestFile(folder, QStringLiteral("bad.json"), "raw: hello"),
         QStringLiteral("Could not read ")},
        {"wrong shape", writeTestFile(folder, QStringLiteral("shape.json"), R"({"raw": "x"})"),
         folder.filePath(QStringLiteral("shape.json")) + QStringLiteral(" must be a JSON list of {id, raw, app?}")},
    };
    for (const auto& c : cases) {
        Lines printed;
        EXPECT_FALSE(readBatch(c.path, printed.printer())) << c.name;
        ASSERT_EQ(printed.lines.size(), 1) << c.name;
        EXPECT_TRUE(printed.lines[0].startsWith(c.start)) << c.name << ": " << printed.lines[0].toStdString();
    }

    // A 200 MB file is refused without being read whole.
    const QString huge = folder.filePath(QStringLiteral("huge.json"));
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(200LL * 1024 * 1024));
    file.close();
    Lines printed;
    EXPECT_FALSE(readBatch(huge, printed.printer()));
    EXPECT_EQ(
        printed.lines,
        QStringList{QStringLiteral("Could not read ") + huge + QStringLiteral(": the file is larger than 64 MB")});

    // Ten thousand items are read, each with its own record place.
    QJsonArray many;
    for (int i = 0; i < 10000; ++i)
        many.append(QJsonObject{{QStringLiteral("raw"), QStringLiteral("item %1").arg(i)}});
    const auto batch = readBatch(writeTestFile(folder, QStringLiteral("many.json"), QJsonDocument(many).toJson()),
                                 printed.printer());
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->items.size(), 10000);
}

TEST(CleanupBatchTest, RefusesSavedStylesTheTemplateCannotPlace)
{
    const auto item = [](std::optional<QString> style) {
        Item i;
        i.raw = QStringLiteral("x");
        i.rewritePromptOverride = std::move(style);
        return i;
    };
    const QList<Item> items{item(QStringLiteral("Warm")), item(QStringLiteral("Brief")),
                            item(std::nullopt),           item(std::nullopt),
                            item(std::nullopt),           item(QStringLiteral("  "))};
    const QString noStyle = QStringLiteral("Rewrite this.\n{{CUSTOM}}");
    const auto refusal = styleRefusal(items, DictationMode::rewrite, QStringLiteral("Saved"), noStyle);
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(
        refusal->startsWith(QStringLiteral("cleanup-batch: 5 item(s) carry rewritePromptOverride (2 in the item "
                                           "field, 3 inherited from the saved Full style)")));
    EXPECT_FALSE(styleRefusal(items, DictationMode::clean, QStringLiteral("Saved"), noStyle));
    EXPECT_FALSE(styleRefusal(items, DictationMode::rewrite, QStringLiteral("Saved"), QStringLiteral("{{STYLE}}")));
    const QList<Item> hidden{item(QString()), item(QStringLiteral(" "))};
    EXPECT_FALSE(styleRefusal(hidden, DictationMode::rewrite, QStringLiteral("Saved"), noStyle));
}

TEST(CleanupBatchTest, PercentilesAndSummary)
{
    EXPECT_EQ(percentile({}, 0.5), 0);
    EXPECT_EQ(percentile({40, 10, 30, 20}, 0.5), 30) << "index round(1.5) = 2";
    EXPECT_EQ(percentile({5}, 0.9), 5);
    EXPECT_EQ(percentile({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.9), 9);

    const QJsonObject section{{QStringLiteral("decision"), QStringLiteral("vyn")},
                              {QStringLiteral("hedges"), QJsonArray{QStringLiteral("light")}},
                              {QStringLiteral("routerProbability"), 0.2},
                              {QStringLiteral("repairStatus"), QStringLiteral("accepted")}};
    const QList<QJsonObject> records{
        {{QStringLiteral("fastPath"), true},
         {QStringLiteral("itemTier"), QStringLiteral("fast-path")},
         {QStringLiteral("tiers"), QJsonArray{QStringLiteral("fast-path")}},
         {QStringLiteral("totalMs"), 4},
         {QStringLiteral("identicalToRaw"), true},
         {QStringLiteral("error"), QJsonValue::Null}},
        {{QStringLiteral("fastPath"), false},
         {QStringLiteral("itemTier"), QStringLiteral("rewrite")},
         {QStringLiteral("tiers"), QJsonArray{QStringLiteral("rewrite"), QStringLiteral("clean")}},
         {QStringLiteral("totalMs"), 900},
         {QStringLiteral("sections"), QJsonArray{section, section}},
         {QStringLiteral("hedges"), QJsonArray{QStringLiteral("light")}},
         {QStringLiteral("layoutRoute"), QStringLiteral("local")},
         {QStringLiteral("vynExcluded"), true},
         {QStringLiteral("earlyReleaseMs"), 120}},
        {{QStringLiteral("fastPath"), false},
         {QStringLiteral("itemTier"), QStringLiteral("error")},
         {QStringLiteral("totalMs"), QStringLiteral("slow")},
         {QStringLiteral("error"), QStringLiteral("boom")}},
        {},
    };
    BatchFacts facts;
    facts.mode = DictationMode::rewrite;
    facts.model = QStringLiteral("gpt-6-luna");
    facts.simulateEarly = true;
    const QJsonObject summary = batchSummary(records, facts);
    EXPECT_EQ(summary[QStringLiteral("items")].toInt(), 4);
    EXPECT_EQ(summary[QStringLiteral("mode")].toString(), QStringLiteral("rewrite"));
    EXPECT_EQ(summary[QStringLiteral("fastPath")].toInt(), 1);
    EXPECT_EQ(summary[QStringLiteral("itemTiers")].toObject(),
              (QJsonObject{{QStringLiteral("fast-path"), 1},
                           {QStringLiteral("rewrite"), 1},
                           {QStringLiteral("error"), 1},
                           {QStringLiteral("?"), 1}}));
    EXPECT_EQ(summary[QStringLiteral("sectionTiers")].toObject()[QStringLiteral("clean")].toInt(), 1);
    EXPECT_EQ(summary[QStringLiteral("errors")].toInt(), 1);
    EXPECT_EQ(summary[QStringLiteral("medianMs")].toInt(), 900) << "the mistyped time is skipped";
    EXPECT_EQ(summary[QStringLiteral("modelPathMedianMs")].toInt(), 900);
    EXPECT_EQ(summary[QStringLiteral("decisionSources")].toObject()[QStringLiteral("vyn")].toInt(), 2);
    EXPECT_EQ(summary[QStringLiteral("hedges")].toObject()[QStringLiteral("light")].toInt(), 2);
    EXPECT_EQ(summary[QStringLiteral("hedgedItems")].toInt(), 1);
    EXPECT_EQ(summary[QStringLiteral("routerAnswers")].toInt(), 2);
    EXPECT_EQ(summary[QStringLiteral("repairs")].toObject()[QStringLiteral("accepted")].toInt(), 2);
    EXPECT_EQ(summary[QStringLiteral("layoutRoutes")].toInt(), 1);
    EXPECT_EQ(summary[QStringLiteral("vynExcluded")].toInt(), 1);
    EXPECT_EQ(summary[QStringLiteral("earlyUsed")].toInt(), 1);
    EXPECT_EQ(summary[QStringLiteral("earlyReleaseP90Ms")].toInt(), 120);
    EXPECT_EQ(summary.size(), 28);
    EXPECT_EQ(batchSummary({}, {}).size(), 25);
}

TEST(CleanupBatchTest, ReportPathsThatCannotBeWrittenAreFoundFirst)
{
    QTemporaryDir folder;
    EXPECT_FALSE(AtomicFile::targetProblem(folder.filePath(QStringLiteral("out.json"))));
    EXPECT_TRUE(AtomicFile::targetProblem(folder.path()));
    EXPECT_TRUE(AtomicFile::targetProblem(folder.filePath(QStringLiteral("missing/out.json"))));
    const QString file = writeTestFile(folder, QStringLiteral("plain"), "x");
    EXPECT_TRUE(AtomicFile::targetProblem(file + QStringLiteral("/out.json")));
}

TEST(CleanupBatchTest, EvidenceReportAndDeadline)
{
    CleanupEvidence cutOff;
    cutOff.inputText = QStringLiteral("héllo wörld");
    cutOff.chunkCharacters = {11};
    cutOff.rewriteStyle = QStringLiteral("full");
    cutOff.finishedInTime = false;
    cutOff.error = QStringLiteral("Cleanup deadline exceeded; the complete original transcript was kept");
    const QJsonObject report = cutOff.toJson();
    EXPECT_EQ(report.size(), 24);
    EXPECT_FALSE(report[QStringLiteral("success")].toBool());
    EXPECT_EQ(report[QStringLiteral("outputText")], report[QStringLiteral("inputText")]);
    EXPECT_EQ(report[QStringLiteral("fallbackCount")].toInt(), 1);
    EXPECT_EQ(report[QStringLiteral("providerFallbackCount")].toInt(), 1);
    EXPECT_TRUE(report[QStringLiteral("requiresRecovery")].toBool());
    EXPECT_TRUE(report[QStringLiteral("inputFile")].isNull());

    CleanupEvidence verbatim;
    verbatim.inputText = QStringLiteral("say it");
    verbatim.outputText = verbatim.inputText;
    verbatim.rewriteStyle = QStringLiteral("verbatim");
    verbatim.fastPath = true;
    verbatim.note = QStringLiteral("verbatim");
    const QJsonObject plain = verbatim.toJson();
    EXPECT_TRUE(plain[QStringLiteral("success")].toBool());
    EXPECT_TRUE(plain[QStringLiteral("fullyCleaned")].toBool());
    EXPECT_EQ(plain[QStringLiteral("fallbackCount")].toInt(), 0);
    EXPECT_TRUE(plain[QStringLiteral("error")].isNull());

    EXPECT_EQ(cleanupDeadline(3, std::chrono::seconds(6), true), std::chrono::seconds(135));
    EXPECT_EQ(cleanupDeadline(1, std::chrono::seconds(6), false), std::chrono::seconds(60));
    EXPECT_EQ(cleanupDeadline(2, std::chrono::seconds(30), false), std::chrono::seconds(100));
}

TEST(CleanupBatchTest, VynIsAskedOnlyInRewriteMode)
{
    Settings settings{std::make_shared<InMemoryDefaults>()};
    const VynKey noKey = [] { return std::nullopt; };
    const VynKey key = [] { return VynClient::ResolvedKey{QStringLiteral("k"), VynClient::KeySource::environment}; };
    const auto options = [](std::optional<bool> vyn) {
        Options o;
        o.vyn = vyn;
        return o;
    };
    Lines printed;
    auto choice = resolveVyn(DictationMode::clean, options(true), settings, QStringLiteral("cleanup"), noKey,
                             printed.printer());
    EXPECT_TRUE(choice.ok);
    EXPECT_FALSE(choice.decider);
    choice = resolveVyn(DictationMode::rewrite, options(true), settings, QStringLiteral("cleanup-batch"), noKey,
                        printed.printer());
    EXPECT_FALSE(choice.ok);
    choice = resolveVyn(DictationMode::rewrite, options(true), settings, QStringLiteral("cleanup"), key,
                        printed.printer());
    EXPECT_TRUE(choice.ok);
    EXPECT_TRUE(choice.decider);
    settings.setUseVyn(false);
    choice = resolveVyn(DictationMode::rewrite, options(std::nullopt), settings, QStringLiteral("cleanup"), key,
                        printed.printer());
    EXPECT_FALSE(choice.decider);
    EXPECT_EQ(printed.lines,
              (QStringList{QStringLiteral("cleanup: Orvalis Vyn off"), noVynKeyMessage(),
                           QStringLiteral("cleanup: Orvalis Vyn on (key from ORVALIS_API_KEY)"),
                           QStringLiteral("cleanup: Orvalis Vyn off")}));
}

namespace {

class EchoModel : public LLMClient {
public:
    QString name() const override { return QStringLiteral("echo"); }
    QCoro::Task<QString> complete(LLMRequest request, LLMCallContext) const override { co_return request.user; }
};

}

TEST(CleanupBatchTest, StylePlacementProbeCountsWriterCallsApart)
{
    const auto base = std::make_shared<EchoModel>();
    const QString marker = QStringLiteral("STYLE-MARK");
    const auto call = [&](const StylePlacementProbe& probe, const char* which, const QString& system,
                          std::optional<QString> label) {
        LLMCallContext context;
        context.label = std::move(label);
        const LLMRequest request{system, QStringLiteral("u"), 10, std::chrono::seconds(1)};
        auto task = QString::fromLatin1(which) == QLatin1String("complete") ? probe.complete(request, context)
            : QString::fromLatin1(which) == QLatin1String("verifier") ? probe.completeVerifier(request, true, context)
                                                                      : probe.completeDeterministic(request, context);
        auto result = ::probe(std::move(task));
        EXPECT_EQ(result->value, QStringLiteral("u")) << "replies pass through";
    };
    const StylePlacementProbe rewrite(base, marker, true);
    call(rewrite, "complete", QStringLiteral("a STYLE-MARK b"), QStringLiteral("rewrite s2"));
    call(rewrite, "complete", QStringLiteral("a STYLE-MARK b"), QStringLiteral("clean s1"));
    call(rewrite, "complete", QStringLiteral("a STYLE-MARK b"), std::nullopt);
    call(rewrite, "verifier", QStringLiteral("STYLE-MARK"), QStringLiteral("rewrite s1"));
    call(rewrite, "deterministic", QStringLiteral("STYLE-MARK"), QStringLiteral("rewrite s1"));
    call(rewrite, "complete", QStringLiteral("no mark"), QStringLiteral("rewrite s1"));
    EXPECT_EQ(rewrite.attemptedFullWriterCount(), 1);
    EXPECT_EQ(rewrite.otherRoleMarkerAttempts(), 4);

    const StylePlacementProbe clean(base, marker, false);
    call(clean, "complete", QStringLiteral("STYLE-MARK"), QStringLiteral("rewrite s1"));
    EXPECT_EQ(clean.attemptedFullWriterCount(), 0);
    EXPECT_EQ(clean.otherRoleMarkerAttempts(), 1);

    const StylePlacementProbe unmarked(base, QString(), true);
    call(unmarked, "complete", QStringLiteral("anything"), QStringLiteral("rewrite s1"));
    EXPECT_EQ(unmarked.attemptedFullWriterCount() + unmarked.otherRoleMarkerAttempts(), 0);
    EXPECT_EQ(unmarked.name(), QStringLiteral("echo"));
}
