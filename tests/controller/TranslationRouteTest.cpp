// The translation route with the real translator over a scripted model.
#include "controller/processing/TranslationRoute.h"

#include "core/async/CancellationSource.h"
#include "core/store/InMemoryDefaults.h"
#include "product/LLMError.h"
#include "product/Settings.h"

#include "cleanup/ScriptedLLMClient.h"
#include "support/EventLoopPump.h"
#include "support/TaskProbe.h"
#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
struct TranslationRouteTest : ::testing::Test {
    VirtualClock clock;
    Settings settings{std::make_shared<InMemoryDefaults>()};
    QList<ScriptedCall> calls;
    std::function<ScriptedReply(const ScriptedCall&)> answer;
    std::shared_ptr<ScriptedLLMClient> client
        = std::make_shared<ScriptedLLMClient>(clock, [this](const ScriptedCall& call) {
              calls.append(call);
              return answer(call);
          });
    CancellationSource cancel;
    bool owned = true;

    std::shared_ptr<TaskProbe<std::optional<TranscriptRoutes::Text>>> translate(const QString& raw,
                                                                                std::optional<QString> bundleID = {})
    {
        TranslationRoute::Input input{raw, TranslationRoute::target(std::nullopt, settings), true, bundleID, client};
        return probe(TranslationRoute::run(
            input, settings, [this] { return owned; }, cancel.token()));
    }
};
}

TEST_F(TranslationRouteTest, ReplacementsApplyBeforeTranslatingAndTheNoteNamesTargetAndModel)
{
    settings.setTranslationLanguage(QStringLiteral("de"));
    settings.setReplacementsText(QStringLiteral("acme => ACME GmbH"));
    answer = [](const ScriptedCall&) { return ScriptedReply::answer(QStringLiteral("Wir treffen ACME GmbH.")); };
    auto run = translate(QStringLiteral("we meet acme"));
    ASSERT_TRUE(pumpUntil([&] { return run->done; }));
    ASSERT_TRUE(run->value && *run->value);
    const auto& text = **run->value;
    EXPECT_EQ(text.text, QStringLiteral("Wir treffen ACME GmbH."));
    EXPECT_TRUE(text.usedModel);
    EXPECT_EQ(text.note, QStringLiteral("translated to de with scripted"));
    EXPECT_EQ(text.failure, std::nullopt);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_TRUE(calls[0].request.user.contains(QStringLiteral("ACME GmbH")));
}

TEST_F(TranslationRouteTest, WithoutATranslationTheOriginalIsTypedAndTheFailureKept)
{
    struct Case {
        const char* name;
        ScriptedReply reply;
        std::optional<QString> bundleID;
        QString expectedText;
        QString failureContains;
    };
    settings.setReplacementsText(QStringLiteral("acme => ACME GmbH"));
    const Case cases[] = {
        {"model failure", ScriptedReply::failure(std::make_exception_ptr(LLMError::http(500, QStringLiteral("down")))),
         std::nullopt, QStringLiteral("we meet acme"), QString()},
        // Words in, nothing out: a failure, never a silent end that loses the recording.
        {"empty translation", ScriptedReply::answer(QStringLiteral("  ")), std::nullopt, QStringLiteral("we meet acme"),
         QStringLiteral("came back empty")},
    };
    for (const Case& c : cases) {
        answer = [&](const ScriptedCall&) { return c.reply; };
        auto run = translate(QStringLiteral("we meet acme"), c.bundleID);
        ASSERT_TRUE(pumpUntil([&] { return run->done; })) << c.name;
        ASSERT_TRUE(run->value && *run->value) << c.name;
        const auto& text = **run->value;
        EXPECT_EQ(text.text, c.expectedText) << c.name << ": the recognised words, without replacements";
        EXPECT_FALSE(text.usedModel) << c.name;
        EXPECT_EQ(text.note, QStringLiteral("translation failed")) << c.name;
        ASSERT_TRUE(text.failure) << c.name;
        EXPECT_FALSE(text.failure->isEmpty()) << c.name;
        EXPECT_TRUE(text.failure->contains(c.failureContains)) << c.name << ": " << text.failure->toStdString();
    }
}

TEST_F(TranslationRouteTest, ACancelledOrSupersededTranslationEndsWithNothing)
{
    answer = [](const ScriptedCall&) { return ScriptedReply::silence(); };
    auto run = translate(QStringLiteral("we meet at noon"));
    ASSERT_TRUE(pumpUntil([&] { return !calls.isEmpty(); }));
    owned = false;
    cancel.cancel();
    ASSERT_TRUE(pumpUntil([&] { return run->done; }));
    ASSERT_TRUE(run->value);
    EXPECT_EQ(*run->value, std::nullopt);
}

TEST(TranslationRouteTimeoutTest, TheControllerPassesAtLeastEightSeconds)
{
    Settings settings{std::make_shared<InMemoryDefaults>()};
    settings.setLlmTimeout(3);
    EXPECT_EQ(TranslationRoute::timeout(settings).count(), 8.0);
    settings.setLlmTimeout(20);
    EXPECT_EQ(TranslationRoute::timeout(settings).count(), 20.0);
    settings.setTranslationLanguage(QStringLiteral("fr"));
    EXPECT_EQ(TranslationRoute::target(std::nullopt, settings).code, QStringLiteral("fr"));
    EXPECT_EQ(TranslationRoute::target(QStringLiteral("de"), settings).code, QStringLiteral("de"));
    EXPECT_EQ(TranslationRoute::target(QStringLiteral("xx-unknown"), settings).code, QStringLiteral("en"));
}
