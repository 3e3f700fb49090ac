// `vorlentic --translate` against the loopback provider.
#include "llm/ChatReplies.h"
#include "CommandProcess.h"

namespace {

void configure(CommandProcess& process, const FakeProvider& provider)
{
    process.useOwnOpenAIKey(provider.baseURL(), QStringLiteral("sk-translate-0123456789abcdef"));
}

}

TEST(TranslateCommandTest, TranslatesTheJoinedWordsIntoTheTargetOrEnglish)
{
    FakeProvider provider;
    provider.setFallback([](const FakeProvider::Request&) { return chatAnswer(QStringLiteral("Hello, world.")); });
    CommandProcess process;
    configure(process, provider);
    const CommandRun run = process.run(
        {QStringLiteral("--translate"), QStringLiteral("xx"), QStringLiteral("hola"), QStringLiteral("mundo")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << run.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("model:      "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" ms)"))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("raw:        hola mundo"));
    EXPECT_EQ(lines[2], QStringLiteral("English:  Hello, world."));

    ASSERT_EQ(provider.requests().size(), 1);
    EXPECT_TRUE(provider.violations().isEmpty()) << provider.violations().join(u'\n').toStdString();
    const auto [system, user] = chatMessages(provider.requests()[0]);
    EXPECT_TRUE(system.contains(QStringLiteral("into English (English)"))) << system.left(200).toStdString();
    EXPECT_EQ(user, QStringLiteral("<transcript>hola mundo</transcript>\nReturn only the translation."));
}

TEST(TranslateCommandTest, AFailedTranslationEndsWithStatusOneAndSaysWhy)
{
    FakeProvider provider;
    // Portuguese spelling both times: the Galician guard refuses it.
    provider.setFallback([](const FakeProvider::Request&) { return chatAnswer(QStringLiteral("Você não tem.")); });
    CommandProcess process;
    configure(process, provider);
    const CommandRun refused = process.run(
        {QStringLiteral("--translate"), QStringLiteral("gl"), QStringLiteral("No tenemos ninguna incidencia.")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.out.isEmpty()) << refused.out.toStdString();
    EXPECT_TRUE(refused.err.startsWith(QStringLiteral("error: ")));
    EXPECT_TRUE(refused.err.contains(QStringLiteral("kept Portuguese spelling after a retry")))
        << refused.err.toStdString();
    EXPECT_EQ(provider.requests().size(), 2);

    CommandProcess withoutKey;
    withoutKey.writeSettings("\"usesHostedService\":false,\"usesTalvenoraAccount\":false");
    const CommandRun noKey
        = withoutKey.run({QStringLiteral("--translate"), QStringLiteral("fr"), QStringLiteral("hello")});
    EXPECT_EQ(noKey.status, 1);
    EXPECT_TRUE(noKey.err.startsWith(QStringLiteral("error: Add an OpenAI or Anthropic API key")))
        << noKey.err.toStdString();

    const CommandRun usage = withoutKey.run({QStringLiteral("--translate"), QStringLiteral("fr")});
    EXPECT_EQ(usage.status, 64);
    EXPECT_EQ(usage.out, QString());
    EXPECT_EQ(usage.err, QStringLiteral("usage: --translate LANGCODE \"text\"\n"));
}

TEST(TranslateCommandTest, ANewUserOfABuildWithoutTheHostedServiceNeedsOnlyAKey)
{
    FakeProvider provider;
    provider.setFallback([](const FakeProvider::Request&) { return chatAnswer(QStringLiteral("Hello.")); });
    CommandProcess process;
    // A fresh profile: no connection chosen yet, only where the provider answers.
    process.writeSettings("\"openAIBaseURL\":\"" + provider.baseURL().toUtf8() + "\"");
    process.environment.insert(QStringLiteral("OPENAI_API_KEY"), QStringLiteral("sk-new-user-0123456789abcdef"));
    const CommandRun run = process.run({QStringLiteral("--translate"), QStringLiteral("en"), QStringLiteral("hola")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("English:  Hello.\n"))) << run.out.toStdString();
    EXPECT_EQ(provider.requests().size(), 1);
}
