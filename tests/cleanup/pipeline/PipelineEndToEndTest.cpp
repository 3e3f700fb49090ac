// Five-section transcripts through the whole pipeline and the real OpenAI
// chat client, against the loopback provider: cleaned, and rewritten.
#include "cleanup/pipeline/CleanupPipeline.h"
#include "cleanup/verification/RewriteVerification.h"
#include "core/store/InMemoryDefaults.h"
#include "llm/LLMCallObserver.h"
#include "llm/OpenAIChatClient.h"
#include "product/Settings.h"

#include "llm/FakeProvider.h"
#include "llm/RecordingCallObserver.h"
#include "support/EventLoopPump.h"
#include "support/TaskProbe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
QByteArray chatAnswer(const QString& content)
{
    QJsonObject message{{QStringLiteral("role"), QStringLiteral("assistant")},
                        {QStringLiteral("content"), content},
                        {QStringLiteral("refusal"), QJsonValue::Null}};
    QJsonObject choice{{QStringLiteral("index"), 0},
                       {QStringLiteral("message"), message},
                       {QStringLiteral("finish_reason"), QStringLiteral("stop")}};
    return QJsonDocument(QJsonObject{{QStringLiteral("choices"), QJsonArray{choice}}}).toJson(QJsonDocument::Compact);
}

// The transcript of a cleanup request, capitalised and with a full stop.
QString cleaned(const QJsonObject& body)
{
    const auto messages = body.value(QStringLiteral("messages")).toArray();
    const QString user = messages.last().toObject().value(QStringLiteral("content")).toString();
    const qsizetype open = user.indexOf(QStringLiteral("<transcript>")) + 12;
    QString text = user.mid(open, user.indexOf(QStringLiteral("</transcript>")) - open).trimmed();
    text[0] = text[0].toUpper();
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

// Five paragraphs of about 1,500 characters: five sections.
QString fiveParagraphs()
{
    QStringList paragraphs;
    for (int i = 1; i <= 5; ++i) {
        QStringList sentence;
        while (sentence.join(QLatin1Char(' ')).size() < 1500)
            sentence.append(QStringLiteral("part %1 of the plan covers the budget and the schedule").arg(i));
        paragraphs.append(sentence.join(QStringLiteral(" and ")));
    }
    return paragraphs.join(QStringLiteral("\n\n"));
}
}

TEST(PipelineEndToEndTest, FiveSectionsThroughTheRealClient)
{
    FakeProvider provider;
    provider.setFallback([](const FakeProvider::Request& request) {
        return FakeProvider::Response::json(200, chatAnswer(cleaned(request.json())));
    });
    Settings settings(std::make_shared<InMemoryDefaults>());
    settings.setDictationLanguages({QStringLiteral("en")});
    settings.setSkipLLMWhenClean(false);
    auto client = std::make_shared<OpenAIChatClient>(QStringLiteral("sk-test-0123456789abcdef"), provider.baseURL(),
                                                     QStringLiteral("gpt-test"));
    CleanupPipeline::Request request;
    request.raw = fiveParagraphs();
    request.mode = DictationMode::clean;
    LongTextProcessing::Tuning tuning;
    auto observer = std::make_shared<RecordingCallObserver>();
    tuning.callObserver = observer;
    QList<int> progress;
    auto run = probe(CleanupPipeline::run(request, settings, client, tuning, {}, {},
                                          [&progress](int started, int) { progress.append(started); }));
    ASSERT_TRUE(pumpUntil([&] { return run->done; }, 20s));
    ASSERT_TRUE(run->value) << "the run threw";
    const auto& outcome = *run->value;
    EXPECT_EQ(provider.violations(), QStringList());
    EXPECT_EQ(provider.requests().size(), 5);
    EXPECT_EQ(progress, (QList<int>{2, 4, 5}));
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->sections.size(), 5);
    EXPECT_EQ(outcome.note,
              QStringLiteral("cleanup tiers clean=5 raw=0 original sections=0 provider fallback sections=0"));
    EXPECT_TRUE(outcome.usedLLM);
    EXPECT_FALSE(outcome.requiresRecovery());
    // Every section came back in its place, cleaned.
    const QStringList cleanedParagraphs = outcome.text.split(QStringLiteral("\n\n"));
    ASSERT_EQ(cleanedParagraphs.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(cleanedParagraphs[i].startsWith(QStringLiteral("Part %1 of the plan").arg(i + 1))) << i;
        EXPECT_TRUE(cleanedParagraphs[i].endsWith(QLatin1Char('.'))) << i;
    }
    // Each call through the real client was timed under its section's label.
    QList<int> sections;
    for (const auto& sample : observer->samples()) {
        EXPECT_EQ(sample.kind, CallKind::clean);
        EXPECT_EQ(sample.outcome, CallOutcome::success);
        sections.append(sample.section.value_or(0));
    }
    std::sort(sections.begin(), sections.end());
    EXPECT_EQ(sections, (QList<int>{1, 2, 3, 4, 5}));
}

TEST(PipelineEndToEndTest, FiveRewrittenSectionsThroughTheRealClient)
{
    FakeProvider provider;
    const QString verifierPrompt = RewriteVerification::systemPrompt();
    provider.setFallback([&verifierPrompt](const FakeProvider::Request& request) {
        const auto messages = request.json().value(QStringLiteral("messages")).toArray();
        const bool verifier = messages.first().toObject().value(QStringLiteral("content")).toString() == verifierPrompt;
        return FakeProvider::Response::json(200,
                                            chatAnswer(verifier ? QStringLiteral("PASS") : cleaned(request.json())));
    });
    Settings settings(std::make_shared<InMemoryDefaults>());
    settings.setDictationLanguages({QStringLiteral("en")});
    settings.setSkipLLMWhenClean(false);
    auto client = std::make_shared<OpenAIChatClient>(QStringLiteral("sk-test-0123456789abcdef"), provider.baseURL(),
                                                     QStringLiteral("gpt-test"));
    CleanupPipeline::Request request;
    request.raw = fiveParagraphs();
    request.mode = DictationMode::rewrite;
    auto run = probe(CleanupPipeline::run(request, settings, client));
    ASSERT_TRUE(pumpUntil([&] { return run->done; }, 30s));
    ASSERT_TRUE(run->value) << "the run threw";
    const auto& outcome = *run->value;
    EXPECT_EQ(provider.violations(), QStringList());
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->tierSummary(), QStringLiteral("rewrite=5 light=0 local=0"));
    EXPECT_TRUE(outcome.usedLLM);
    EXPECT_FALSE(outcome.requiresRecovery());
    qsizetype at = -1;
    for (int i = 1; i <= 5; ++i) {
        const qsizetype next = outcome.text.indexOf(QStringLiteral("Part %1 of the plan").arg(i));
        EXPECT_GT(next, at) << i;
        at = next;
    }
}
