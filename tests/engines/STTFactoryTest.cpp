#include "engines/STTFactory.h"

#include "stt/AssemblyAISTT.h"
#include "stt/DurableSTTSession.h"
#include "stt/OpenAIRealtimeSTT.h"

#include "audio/RecordingArchive.h"

#include "product/Keychain.h"
#include "product/STTError.h"
#include "product/Settings.h"

#include "core/io/AppBundle.h"
#include "core/store/InMemoryDefaults.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class STTFactoryTest : public ::testing::Test {
protected:
    STTFactoryTest()
    {
        settings.setDictationLanguages({u"en"_s});
        // A build that offers the hosted service starts on it.
        settings.setUsesHostedService(false);
    }

    void storeKey(const QString& account, const QString& value) { ASSERT_TRUE(keys.set(account, value)); }

    // The process environment and defaults never reach these tests.
    STTFactory::Sources sources(QHash<QString, QString> environment = {}, const AppBundle* bundle = nullptr)
    {
        return {std::move(environment), &defaults, &keys, bundle ? bundle : &noHostedService};
    }

    AppBundle noHostedService;

    QString notConfiguredText(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const STTError& error) {
            EXPECT_EQ(error.kind(), STTError::Kind::notConfigured);
            return error.userText();
        }
        ADD_FAILURE() << "no error";
        return {};
    }

    QTemporaryDir folder;
    Keychain keys{{folder.path(), false, nullptr, false}};
    InMemoryDefaults defaults;
    Settings settings{std::make_shared<InMemoryDefaults>(), ServiceDistributionMode::hosted};
};

TEST(STTFactoryKeywords, FilterTrimsDropsAndKeepsTheFirstSpelling)
{
    const QString forty(40, u'a');
    const QString fortyOne(41, u'b');
    const QStringList kept
        = STTFactory::validKeywords({u"  Vorlentic\t"_s, u"vorlentic"_s, u""_s, u"   "_s, u"mail@example.com"_s,
                                     u"https://x.org"_s, u"a<b"_s, u"line\nbreak"_s, fortyOne, forty, u"Quive"_s});
    EXPECT_EQ(kept, QStringList({u"Vorlentic"_s, forty, u"Quive"_s}));
}

TEST(STTFactoryKeywords, KeepsAtMostOneHundred)
{
    QStringList hints;
    for (int i = 0; i < 120; ++i)
        hints << u"term%1"_s.arg(i);
    const QStringList kept = STTFactory::validKeywords(hints);
    ASSERT_EQ(kept.size(), 100);
    EXPECT_EQ(kept.last(), u"term99"_s);
}

TEST(STTFactoryKeywords, LengthCountsCharactersNotCodeUnits)
{
    // Forty emoji are eighty UTF-16 code units but forty characters.
    QString emoji;
    for (int i = 0; i < 40; ++i)
        emoji += u"\U0001F600"_s;
    EXPECT_EQ(STTFactory::validKeywords({emoji}), QStringList({emoji}));
}

TEST_F(STTFactoryTest, HiddenSwitchesReadEnvironmentThenDefaultsThenBuiltIn)
{
    struct Case {
        const char* name;
        std::optional<QString> environment;
        std::optional<bool> stored;
        bool expected;
    };
    const Case cases[] = {
        {"off with blanks in any case", u"  OfF "_s, true, false},
        {"no", u"no"_s, true, false},
        {"zero", u"0"_s, true, false},
        {"false", u"FALSE"_s, true, false},
        {"yes", u"yes"_s, false, true},
        {"any other value", u"2"_s, false, true},
        {"blank falls to defaults (on)", u" \t "_s, true, true},
        {"blank falls to defaults (off)", u""_s, false, false},
        {"defaults alone", std::nullopt, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [variable, key, read] :
             {std::tuple{u"VORLENTIC_SOFT_COMMITS"_s, u"sttSoftCommits"_s, &STTFactory::softCommitsEnabled},
              std::tuple{u"VORLENTIC_SPECULATIVE_FINISH"_s, u"sttSpeculativeFinish"_s,
                         &STTFactory::speculativeFinishEnabled}}) {
            defaults.remove(key);
            if (c.stored)
                defaults.set(key, *c.stored);
            QHash<QString, QString> environment;
            if (c.environment)
                environment.insert(variable, *c.environment);
            EXPECT_EQ(read(sources(environment)), c.expected) << variable.toStdString();
            defaults.remove(key);
        }
    }
    // Neither: soft commits off, speculative finish on.
    EXPECT_FALSE(STTFactory::softCommitsEnabled(sources()));
    EXPECT_TRUE(STTFactory::speculativeFinishEnabled(sources()));
    // A stored number counts as a Boolean.
    defaults.set(u"sttSoftCommits"_s, 1);
    EXPECT_TRUE(STTFactory::softCommitsEnabled(sources()));
}

TEST(STTFactoryCommitOptions, DependOnEngineAndConnection)
{
    using Options = STTFactory::LiveCommitOptions;
    EXPECT_EQ(STTFactory::liveCommitOptions(STTEngine::openAIPost, false, true, true), (Options{true, true}));
    EXPECT_EQ(STTFactory::liveCommitOptions(STTEngine::openAIPost, false, false, true), (Options{false, true}));
    EXPECT_EQ(STTFactory::liveCommitOptions(STTEngine::openAILive, false, true, true), (Options{false, true}));
    EXPECT_EQ(STTFactory::liveCommitOptions(STTEngine::assemblyAI, false, true, true), (Options{}));
    EXPECT_EQ(STTFactory::liveCommitOptions(STTEngine::openAIPost, true, true, true), (Options{}));
}

TEST_F(STTFactoryTest, PromptNamesTheLanguagesAndTheChineseScript)
{
    settings.setDictationLanguages({u"en"_s, u"zh"_s});
    settings.setChineseVariant(ChineseVariant::traditional);
    const QString prompt = STTFactory::transcriptionPrompt(settings);
    EXPECT_TRUE(prompt.startsWith(u"Dictation by one speaker using English, Chinese. Transcribe the spoken language "
                                  u"without translating. Email addresses may be dictated letter by letter."_s))
        << prompt.toStdString();
    EXPECT_TRUE(prompt.endsWith(u"an unspoken domain. Write Chinese in Traditional characters."_s));

    settings.setChineseVariant(ChineseVariant::simplified);
    EXPECT_TRUE(STTFactory::transcriptionPrompt(settings).endsWith(u" Write Chinese in Simplified characters."_s));

    settings.setDictationLanguages({u"en"_s});
    EXPECT_TRUE(STTFactory::transcriptionPrompt(settings).endsWith(u"an unspoken domain."_s));
}

TEST_F(STTFactoryTest, ConfigurationFiltersSettingsHintsBeforeExtraOnes)
{
    settings.setDictationLanguages({u"en"_s, u"zh"_s});
    settings.setChineseVariant(ChineseVariant::traditional);
    settings.setLiveDelay(LiveDelay::medium);
    settings.setDictionaryText(u"Vorlentic, Quive"_s);
    const STTConfig config = STTFactory::transcriptionConfig(settings, {u"QUIVE"_s, u"Talvenora"_s});
    EXPECT_EQ(config.languages, QStringList({u"en"_s, u"zh-tw"_s}));
    EXPECT_EQ(config.prompt, STTFactory::transcriptionPrompt(settings));
    EXPECT_EQ(config.keywords, QStringList({u"Vorlentic"_s, u"Quive"_s, u"Talvenora"_s}));
    EXPECT_EQ(config.delay, LiveDelay::medium);
    EXPECT_EQ(config.chineseVariant, ChineseVariant::traditional);
}

TEST_F(STTFactoryTest, OwnKeysChooseTheEngineAndItsCommitSwitches)
{
    storeKey(u"openai"_s, u"sk-openai-test"_s);
    storeKey(u"assemblyai"_s, u"aai-test"_s);
    const auto soft = sources({{u"VORLENTIC_SOFT_COMMITS"_s, u"on"_s}});

    settings.setSttEngine(STTEngine::openAIPost);
    auto post = STTFactory::providerFactory(settings, std::nullopt, std::nullopt, soft)();
    auto* postSession = dynamic_cast<OpenAIRealtimeSTT*>(post.get());
    ASSERT_NE(postSession, nullptr);
    EXPECT_EQ(postSession->engineName(), u"gpt-transcribe"_s);
    EXPECT_TRUE(postSession->supportsSoftCommit());
    EXPECT_TRUE(postSession->supportsSpeculativeFinish());

    // The given engine wins over the setting; soft commits are for the post engine only.
    auto live = STTFactory::providerFactory(settings, STTEngine::openAILive, std::nullopt, soft)();
    auto* liveSession = dynamic_cast<OpenAIRealtimeSTT*>(live.get());
    ASSERT_NE(liveSession, nullptr);
    EXPECT_EQ(liveSession->engineName(), u"gpt-live-transcribe"_s);
    EXPECT_FALSE(liveSession->supportsSoftCommit());

    auto off = STTFactory::providerFactory(settings, std::nullopt, std::nullopt,
                                           sources({{u"VORLENTIC_SPECULATIVE_FINISH"_s, u"off"_s}}))();
    EXPECT_FALSE(dynamic_cast<OpenAIRealtimeSTT&>(*off).supportsSoftCommit());
    EXPECT_FALSE(dynamic_cast<OpenAIRealtimeSTT&>(*off).supportsSpeculativeFinish());

    settings.setSttEngine(STTEngine::assemblyAI);
    const auto make = STTFactory::providerFactory(settings, std::nullopt, std::nullopt, sources());
    auto first = make();
    auto second = make();
    ASSERT_NE(dynamic_cast<AssemblyAISTT*>(first.get()), nullptr);
    EXPECT_EQ(first->engineName(), u"universal-3-5-pro"_s);
    EXPECT_NE(first.get(), second.get()); // a fresh session per call
}

TEST_F(STTFactoryTest, MissingOwnKeysAreRefusedWithTheirTexts)
{
    settings.setSttEngine(STTEngine::assemblyAI);
    EXPECT_EQ(notConfiguredText([&] { STTFactory::providerFactory(settings, std::nullopt, std::nullopt, sources()); }),
              u"Add your AssemblyAI API key in Settings \u2192 Account."_s);
    storeKey(u"assemblyai"_s, u"aai-test"_s);
    for (STTEngine engine : {STTEngine::openAILive, STTEngine::openAIPost}) {
        settings.setSttEngine(engine);
        EXPECT_EQ(
            notConfiguredText([&] { STTFactory::providerFactory(settings, std::nullopt, std::nullopt, sources()); }),
            u"Add your OpenAI API key in Settings \u2192 Account."_s);
    }
}

TEST(STTFactoryRecordings, EngineComesFromTheManifestName)
{
    EXPECT_EQ(STTFactory::engineForRecording(u"universal-3-5-pro"_s), STTEngine::assemblyAI);
    EXPECT_EQ(STTFactory::engineForRecording(u"universal"_s), STTEngine::assemblyAI);
    EXPECT_EQ(STTFactory::engineForRecording(u"gpt-transcribe"_s), STTEngine::openAIPost);
    EXPECT_EQ(STTFactory::engineForRecording(u"gpt-live-transcribe"_s), STTEngine::openAILive);
    EXPECT_EQ(STTFactory::engineForRecording(u"mock"_s), STTEngine::openAILive);
    EXPECT_EQ(STTFactory::engineForRecording(QString()), STTEngine::openAILive);
}

TEST_F(STTFactoryTest, HostedServiceNeverFallsBackToOwnKeys)
{
    storeKey(u"openai"_s, u"sk-openai-test"_s);
    storeKey(u"assemblyai"_s, u"aai-test"_s);
    settings.setSttEngine(STTEngine::assemblyAI);
    settings.setUsesHostedService(true);
    ASSERT_TRUE(settings.usesHostedService());
    EXPECT_EQ(notConfiguredText([&] { STTFactory::providerFactory(settings, std::nullopt, std::nullopt, sources()); }),
              u"The free service has not been connected to this build yet."_s);

    AppBundle hosted;
    hosted.info.insert(u"TalvenoraServiceURL"_s, u"https://hosted.example"_s);
    const auto everythingOn
        = sources({{u"VORLENTIC_SOFT_COMMITS"_s, u"on"_s}, {u"VORLENTIC_SPECULATIVE_FINISH"_s, u"on"_s}}, &hosted);
    auto session = STTFactory::providerFactory(settings, std::nullopt, std::nullopt, everythingOn)();
    auto* realtime = dynamic_cast<OpenAIRealtimeSTT*>(session.get());
    ASSERT_NE(realtime, nullptr); // the engine setting is not used
    EXPECT_EQ(realtime->engineName(), u"gpt-live-transcribe"_s);
    EXPECT_FALSE(realtime->supportsSoftCommit());
    EXPECT_FALSE(realtime->supportsSpeculativeFinish());
}

TEST_F(STTFactoryTest, AccountConnectionNeverFallsBackToOwnKeys)
{
    storeKey(u"openai"_s, u"sk-openai-test"_s);
    settings.setSttEngine(STTEngine::openAIPost);
    settings.setUsesTalvenoraAccount(true);
    ASSERT_TRUE(settings.usesTalvenoraAccount());
    auto session = STTFactory::providerFactory(settings, std::nullopt, std::nullopt,
                                               sources({{u"VORLENTIC_SOFT_COMMITS"_s, u"on"_s}}))();
    auto* realtime = dynamic_cast<OpenAIRealtimeSTT*>(session.get());
    ASSERT_NE(realtime, nullptr);
    EXPECT_EQ(realtime->engineName(), u"gpt-live-transcribe"_s);
    EXPECT_FALSE(realtime->supportsSoftCommit());
    EXPECT_FALSE(realtime->supportsSpeculativeFinish());
}

TEST_F(STTFactoryTest, NewDictationIsDurableAndRecordsItsConnection)
{
    storeKey(u"openai"_s, u"sk-openai-test"_s);
    settings.setSttEngine(STTEngine::openAIPost);
    QTemporaryDir root;
    auto session = STTFactory::make(settings, root.path(), {u"Quive"_s}, sources());
    ASSERT_TRUE(session);
    EXPECT_EQ(session->engineName(), u"gpt-transcribe"_s);
    EXPECT_EQ(session->sampleRate(), 24000);
    session->cancel();
}

TEST_F(STTFactoryTest, RetryUsesTheRecordingsConnectionEngineAndConfiguration)
{
    QTemporaryDir root;
    auto record = [&](const QString& engine, std::optional<QString> mode) {
        RecordingArchive::Configuration stored;
        stored.languages = {u"en"_s};
        stored.prompt = u"saved prompt"_s;
        stored.delay = u"low"_s;
        stored.chineseVariant = u"simplified"_s;
        stored.connectionMode = std::move(mode);
        RecordingArchive archive(16000, engine, std::chrono::seconds(60), root.path(), stored);
        archive.append(QByteArray(3200, '\x01'));
        archive.checkpoint();
        const QString folder = archive.directory();
        archive.close();
        return folder;
    };

    // Made with personal keys, retried while the hosted service is chosen.
    const QString personal = record(u"universal-3-5-pro"_s, u"personal"_s);
    settings.setUsesHostedService(true);
    EXPECT_EQ(notConfiguredText([&] { STTFactory::recover(personal, settings, sources()); }),
              u"This recording uses a different connection. Select its original connection in Settings \u2192 "
              u"Account before retrying. Your audio has been kept."_s);
    EXPECT_TRUE(QFileInfo::exists(personal + u"/audio.pcm"_s));

    // Back on personal keys: the recording's engine, not the setting's.
    settings.setUsesHostedService(false);
    settings.setSttEngine(STTEngine::openAIPost);
    EXPECT_EQ(notConfiguredText([&] { STTFactory::recover(personal, settings, sources()); }),
              u"Add your AssemblyAI API key in Settings \u2192 Account."_s);
    storeKey(u"assemblyai"_s, u"aai-test"_s);
    auto retry = STTFactory::recover(personal, settings, sources());
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->engineName(), u"universal-3-5-pro"_s);
    retry->cancel();
    retry.reset();

    // A recording without a stored mode counts as personal.
    const QString unmarked = record(u"mock"_s, std::nullopt);
    settings.setUsesTalvenoraAccount(true);
    EXPECT_TRUE(notConfiguredText([&] {
                    STTFactory::recover(unmarked, settings, sources());
                }).startsWith(u"This recording uses a different connection."_s));
}

}
