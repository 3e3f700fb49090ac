#include "engines/LLMFactory.h"

#include "account/HostedLLMClient.h"
#include "account/TalvenoraLLMClient.h"

#include "llm/AnthropicClient.h"
#include "llm/OpenAIChatClient.h"

#include "product/Keychain.h"
#include "product/LLMError.h"
#include "product/Settings.h"

#include "core/io/AppBundle.h"
#include "core/store/InMemoryDefaults.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class LLMFactoryTest : public ::testing::Test {
protected:
    LLMFactoryTest()
    {
        settings.setOpenAIBaseURL(u"https://openai.example"_s);
        settings.setAnthropicBaseURL(u"https://anthropic.example"_s);
        // A build that offers the hosted service starts on it.
        settings.setUsesHostedService(false);
    }

    std::shared_ptr<LLMClient> make(CleanupModel model) { return LLMFactory::make(model, settings, &keys, &bundle); }

    QString refusal(CleanupModel model)
    {
        try {
            make(model);
        } catch (const LLMError& error) {
            EXPECT_EQ(error.kind(), LLMError::Kind::notConfigured);
            return error.userText();
        }
        ADD_FAILURE() << "no error";
        return {};
    }

    QTemporaryDir folder;
    Keychain keys{{folder.path(), false, nullptr, false}};
    AppBundle bundle; // no hosted service unless a test gives one
    Settings settings{std::make_shared<InMemoryDefaults>(), ServiceDistributionMode::hosted};
};

TEST_F(LLMFactoryTest, OwnKeysChooseTheClientForTheModel)
{
    ASSERT_TRUE(keys.set(u"openai"_s, u"sk-openai"_s));
    settings.setOpenAIPriorityTier(true);
    const auto automatic = std::dynamic_pointer_cast<OpenAIChatClient>(make(CleanupModel::automatic));
    ASSERT_TRUE(automatic);
    EXPECT_EQ(automatic->name(), u"gpt-6-luna"_s);
    EXPECT_EQ(automatic->baseURL(), u"https://openai.example"_s);
    EXPECT_TRUE(automatic->priority());

    ASSERT_TRUE(keys.set(u"anthropic"_s, u"sk-ant"_s));
    const auto sonnet = std::dynamic_pointer_cast<AnthropicClient>(make(CleanupModel::automatic));
    ASSERT_TRUE(sonnet);
    EXPECT_EQ(sonnet->name(), u"claude-sonnet-5"_s);
    EXPECT_EQ(sonnet->baseURL(), u"https://anthropic.example"_s);
    EXPECT_EQ(make(CleanupModel::haiku45)->name(), u"claude-haiku-4-5"_s);
    EXPECT_EQ(make(CleanupModel::luna)->name(), u"gpt-5.6-luna"_s);
    EXPECT_TRUE(std::dynamic_pointer_cast<OpenAIChatClient>(make(CleanupModel::luna)));
}

TEST_F(LLMFactoryTest, MissingKeysAreRefusedWithTheirTexts)
{
    EXPECT_EQ(refusal(CleanupModel::automatic), u"Add an OpenAI or Anthropic API key in Settings \u2192 Account."_s);
    ASSERT_TRUE(keys.set(u"openai"_s, u"sk-openai"_s));
    EXPECT_EQ(refusal(CleanupModel::haiku45),
              u"Add your Anthropic API key in Settings \u2192 Account, or set the text model to Auto."_s);
    ASSERT_TRUE(keys.set(u"openai"_s, u""_s));
    ASSERT_TRUE(keys.set(u"anthropic"_s, u"sk-ant"_s));
    EXPECT_EQ(refusal(CleanupModel::luna6),
              u"Add your OpenAI API key in Settings \u2192 Account, or set the text model to Auto."_s);
}

TEST_F(LLMFactoryTest, HostedAndAccountConnectionsWinOverStoredKeys)
{
    ASSERT_TRUE(keys.set(u"openai"_s, u"sk-openai"_s));
    ASSERT_TRUE(keys.set(u"anthropic"_s, u"sk-ant"_s));
    settings.setUsesHostedService(true);
    EXPECT_EQ(refusal(CleanupModel::automatic), u"The free service has not been connected to this build yet."_s);
    bundle.info.insert(u"TalvenoraServiceURL"_s, u"https://hosted.example"_s);
    EXPECT_TRUE(std::dynamic_pointer_cast<HostedLLMClient>(make(CleanupModel::sonnet5)));

    settings.setUsesTalvenoraAccount(true);
    EXPECT_TRUE(std::dynamic_pointer_cast<TalvenoraLLMClient>(make(CleanupModel::haiku45)));
}

}
