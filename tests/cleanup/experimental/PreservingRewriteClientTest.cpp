#include "cleanup/experimental/PreservingRewriteClient.h"
#include "cleanup/ScriptedRewriteModel.h"
#include "cleanup/experimental/ExperimentalRewriteFailure.h"
#include "support/TaskProbe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

QJsonObject hintsOf(const QString& transcript)
{
    return QJsonDocument::fromJson(PreservingRewriteClient::hints(transcript).toUtf8()).object();
}

} // namespace

TEST(PreservingRewriteClientTest, HintsKeepOnlyTheFinalLiteralsAndAvoidAddedListIntroductions)
{
    const QJsonObject corrected = hintsOf(QStringLiteral("Meet at 3:00, no sorry, at 4:00 today."));
    const QJsonArray literals = corrected[QStringLiteral("literal_spellings")].toArray();
    EXPECT_TRUE(literals.contains(QStringLiteral("4:00")));
    EXPECT_FALSE(literals.contains(QStringLiteral("3:00")));
    EXPECT_TRUE(corrected[QStringLiteral("do_not_add_chinese_list_intro_words")].toArray().isEmpty());

    EXPECT_EQ(
        hintsOf(QStringLiteral("我们要做三件事"))[QStringLiteral("do_not_add_chinese_list_intro_words")].toArray(),
        (QJsonArray{QStringLiteral("如下"), QStringLiteral("以下")}));
    EXPECT_TRUE(hintsOf(QStringLiteral("步骤如下：一二三"))[QStringLiteral("do_not_add_chinese_list_intro_words")]
                    .toArray()
                    .isEmpty());
    EXPECT_EQ(PreservingRewriteClient::hints(QStringLiteral("see a/b")).count(QStringLiteral("\\/")), 0);
    EXPECT_EQ(PreservingRewriteClient::instruction().toUtf8().size(), 737);
}

TEST(PreservingRewriteClientTest, AddsTheHintsAndPassesTheRestThrough)
{
    auto model = std::make_shared<ScriptedRewriteModel>([](const LLMRequest&) { return QStringLiteral("Reply."); },
                                                        QStringLiteral("base"));
    const PreservingRewriteClient client(model);
    EXPECT_EQ(client.name(), QStringLiteral("base preservation-experiment"));
    const QString user = QStringLiteral("<dictionary>NIF</dictionary>\n<transcript>send "
                                        "it</transcript>\nReturn only "
                                        "the cleaned transcript.");
    auto run = probe(client.complete({QStringLiteral("SYSTEM"), user, 77, std::chrono::seconds(4)}));
    ASSERT_TRUE(run->done);
    EXPECT_EQ(run->value, QStringLiteral("Reply."));
    const LLMRequest sent = model->requests().at(0);
    EXPECT_EQ(sent.system, QStringLiteral("SYSTEM\n\n") + PreservingRewriteClient::instruction());
    EXPECT_EQ(sent.user,
              user + QStringLiteral("\n<preservation_hints>")
                  + PreservingRewriteClient::hints(QStringLiteral("send it"))
                  + QStringLiteral("</preservation_hints>"));
    EXPECT_EQ(sent.maxTokens, 77);
    EXPECT_EQ(sent.timeout, std::chrono::seconds(4));

    auto refused = probe(client.complete({QStringLiteral("S"), QStringLiteral("<transcript>x</transcript>"), 1, {}}));
    EXPECT_TRUE(refused->failedWith<ExperimentalRewriteContract::Failure>());
    EXPECT_EQ(model->requests().size(), 1);
}
