#include "product/Settings.h"
#include "core/store/InMemoryDefaults.h"
#include "core/store/JsonFileDefaults.h"
#include "product/ChineseVariant.h"
#include "product/CleanupModel.h"
#include "product/DictationMode.h"
#include "product/GuardStrictness.h"
#include "product/InsertionMethod.h"
#include "product/LiveDelay.h"
#include "product/MicPreference.h"
#include "product/STTEngine.h"
#include "product/SecondaryTrigger.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

std::shared_ptr<InMemoryDefaults> storeWith(const QJsonObject& entries)
{
    auto store = std::make_shared<InMemoryDefaults>();
    for (auto it = entries.begin(); it != entries.end(); ++it)
        store->set(it.key(), it.value());
    return store;
}

}

TEST(Settings, EmptyStoreGivesTheDefaults)
{
    auto store = std::make_shared<InMemoryDefaults>();
    Settings settings(store, ServiceDistributionMode::hosted);
    EXPECT_EQ(settings.sttEngine(), STTEngine::openAIPost);
    EXPECT_EQ(settings.liveDelay(), LiveDelay::low);
    EXPECT_EQ(settings.dictationMode(), DictationMode::rewrite);
    EXPECT_EQ(settings.cleanupModel(), CleanupModel::automatic);
    EXPECT_EQ(settings.insertionMethod(), InsertionMethod::automatic);
    EXPECT_EQ(settings.micPreference(), MicPreference::systemDefault);
    EXPECT_EQ(settings.triggerKey(), TriggerKey::fn);
    EXPECT_EQ(settings.llmTimeout(), 6.0);
    EXPECT_EQ(settings.holdThreshold(), 0.35);
    EXPECT_EQ(settings.maxDurationSeconds(), 7200.0);
    EXPECT_TRUE(settings.keepConnectionWarm());
    EXPECT_FALSE(settings.keepMicWarm());
    EXPECT_TRUE(settings.saveHistory());
    EXPECT_TRUE(settings.keepUsageStatistics());
    EXPECT_EQ(settings.translationLanguage(), "en");
    EXPECT_TRUE(settings.translationFavorites().isEmpty());
    EXPECT_FALSE(settings.dictationLanguages().isEmpty());
    EXPECT_TRUE(settings.openAIBaseURL().startsWith("https://"));
    EXPECT_EQ(Settings::keys().size(), 51);
    // Construction writes only the first-run connection choice.
    EXPECT_EQ(store->writeCount(), 2);
}

TEST(Settings, UnusableStoredValuesGiveTheDefaultAndNumbersReadAsStored)
{
    struct Case {
        const char* what;
        QJsonObject stored;
        std::function<bool(const Settings&)> holds;
    };
    const QJsonArray favourites{"xx", "de", "de", "fr", "es", "it", "ja"};
    const Case cases[] = {
        {"unknown engine", {{"sttEngine", "whisper"}}, [](auto& s) { return s.sttEngine() == STTEngine::openAIPost; }},
        {"engine as a number", {{"sttEngine", 2}}, [](auto& s) { return s.sttEngine() == STTEngine::openAIPost; }},
        {"variant in another case",
         {{"chineseVariant", "Traditional"}},
         [](auto& s) { return s.chineseVariant() == ChineseVariant::simplified; }},
        {"Boolean as a number",
         {{"playSounds", 0}, {"showPreview", 2}},
         [](auto& s) { return !s.playSounds() && s.showPreview(); }},
        {"Boolean as a text", {{"playSounds", "true"}}, [](auto& s) { return !s.playSounds(); }},
        {"timeout of 0", {{"llmTimeout", 0}}, [](auto& s) { return s.llmTimeout() == 0.0; }},
        {"timeout as a text", {{"llmTimeout", "7"}}, [](auto& s) { return s.llmTimeout() == 0.0; }},
        {"text as a number", {{"dictionaryText", 5}}, [](auto& s) { return s.dictionaryText().isEmpty(); }},
        {"refused custom trigger",
         {{"triggerKey", "custom:9:1310720"}},
         [](auto& s) { return s.triggerKey() == TriggerKey::fn; }},
        {"custom trigger",
         {{"triggerKey", "custom:9:1048576"}},
         [](auto& s) { return s.triggerKey().rawValue() == "custom:9:1048576"; }},
        {"never read back",
         {{"holdThreshold", 0.5}, {"secondaryTrigger", "rightOption"}, {"interceptTrigger", false}},
         [](auto& s) {
             return s.holdThreshold() == 0.35 && s.secondaryTrigger() == SecondaryTrigger::none && s.interceptTrigger();
         }},
        {"usage statistics follow history", {{"saveHistory", false}}, [](auto& s) { return !s.keepUsageStatistics(); }},
        {"favourites normalised",
         {{"translationFavorites", favourites}},
         [](auto& s) {
             return s.translationFavorites() == QStringList{"de", "fr", "es", "it"};
         }},
        {"favourites not all texts",
         {{"translationFavorites", QJsonArray{1, "de"}}},
         [](auto& s) { return s.translationFavorites().isEmpty(); }},
        {"languages normalised",
         {{"dictationLanguages", QJsonArray{"zh", "xx", "en", "zh"}}},
         [](auto& s) {
             return s.dictationLanguages() == QStringList{"zh", "en"};
         }},
        {"no known language",
         {{"dictationLanguages", QJsonArray{"xx"}}},
         [](auto& s) { return !s.dictationLanguages().isEmpty() && !s.dictationLanguages().contains("xx"); }},
    };
    for (const Case& c : cases) {
        auto store = storeWith(c.stored);
        const QJsonObject before = store->dictionaryRepresentation();
        Settings settings(store, ServiceDistributionMode::hosted);
        EXPECT_TRUE(c.holds(settings)) << c.what;
        // Normalised lists are not written back at construction.
        for (auto it = before.begin(); it != before.end(); ++it)
            EXPECT_EQ(store->object(it.key()), it.value()) << c.what;
    }
}

TEST(Settings, FirstRunChoosesTheConnectionAndWritesItOnce)
{
    struct Case {
        const char* what;
        ServiceDistributionMode mode;
        QJsonObject stored;
        bool account;
        bool hosted;
        QJsonObject storedAfter; // connection keys afterwards
    };
    using M = ServiceDistributionMode;
    const Case cases[] = {
        {"new personal install",
         M::personal,
         {},
         true,
         false,
         {{"usesTalvenoraAccount", true}, {"usesHostedService", false}}},
        {"new hosted install",
         M::hosted,
         {},
         false,
         true,
         {{"usesTalvenoraAccount", false}, {"usesHostedService", true}}},
        {"set up before",
         M::hosted,
         {{"hasCompletedSetup", true}},
         false,
         false,
         {{"usesTalvenoraAccount", false}, {"usesHostedService", false}}},
        {"undecodable engine stored",
         M::hosted,
         {{"sttEngine", "whisper"}},
         false,
         false,
         {{"usesTalvenoraAccount", false}, {"usesHostedService", false}}},
        {"cleanup model stored",
         M::personal,
         {{"cleanupModel", "auto"}},
         false,
         false,
         {{"usesTalvenoraAccount", false}, {"usesHostedService", false}}},
        {"personal build ignores a stored hosted choice",
         M::personal,
         {{"usesHostedService", true}},
         true,
         false,
         {{"usesTalvenoraAccount", true}, {"usesHostedService", true}}},
        {"stored choices win",
         M::hosted,
         {{"usesTalvenoraAccount", true}, {"usesHostedService", false}},
         true,
         false,
         {{"usesTalvenoraAccount", true}, {"usesHostedService", false}}},
    };
    for (const Case& c : cases) {
        auto store = storeWith(c.stored);
        Settings settings(store, c.mode);
        EXPECT_EQ(settings.usesTalvenoraAccount(), c.account) << c.what;
        EXPECT_EQ(settings.usesHostedService(), c.hosted) << c.what;
        for (auto it = c.storedAfter.begin(); it != c.storedAfter.end(); ++it)
            EXPECT_EQ(store->object(it.key()), it.value()) << c.what << " " << it.key().toStdString();
    }
    auto store = std::make_shared<InMemoryDefaults>();
    Settings(store, ServiceDistributionMode::hosted);
    Settings again(store, ServiceDistributionMode::hosted);
    EXPECT_EQ(store->writeCount(), 2);
    EXPECT_EQ(again.connectionMode(), "anonymous");
}

TEST(Settings, AssignmentAnnouncesThenPublishesThenWrites)
{
    auto store = std::make_shared<InMemoryDefaults>();
    Settings settings(store, ServiceDistributionMode::hosted);
    QStringList events;
    QObject::connect(&settings, &Settings::settingWillChange, [&](const QString& key) {
        events << key + " will change from " + rawValue(settings.sttEngine());
    });
    QObject::connect(&settings, &Settings::sttEngineChanged, [&](STTEngine value) {
        events << "changed to " + rawValue(value) + ", stored " + store->string("sttEngine").value_or("nothing");
    });
    settings.setSttEngine(STTEngine::assemblyAI);
    settings.setSttEngine(STTEngine::assemblyAI); // no change, still published and written
    EXPECT_EQ(events,
              (QStringList{"sttEngine will change from openai-post", "changed to assemblyai, stored nothing",
                           "sttEngine will change from assemblyai", "changed to assemblyai, stored assemblyai"}));
    EXPECT_EQ(store->string("sttEngine"), "assemblyai");
    EXPECT_EQ(store->writeCount(), 2 + 2);
}

TEST(Settings, ListsAreNormalisedOnAssignmentWithASecondChange)
{
    auto store = std::make_shared<InMemoryDefaults>();
    Settings settings(store, ServiceDistributionMode::hosted);
    QSignalSpy favourites(&settings, &Settings::translationFavoritesChanged);
    QSignalSpy languages(&settings, &Settings::dictationLanguagesChanged);
    const int writesBefore = store->writeCount();

    settings.setTranslationFavorites({"xx", "de", "de", "fr", "es", "it", "ja"});
    ASSERT_EQ(favourites.count(), 2);
    EXPECT_EQ(favourites.at(1).at(0).toStringList(), (QStringList{"de", "fr", "es", "it"}));
    EXPECT_EQ(store->stringArray("translationFavorites"), (QStringList{"de", "fr", "es", "it"}));
    settings.setTranslationFavorites(settings.translationFavorites());
    EXPECT_EQ(favourites.count(), 3);

    settings.setDictationLanguages({"de", "de"});
    EXPECT_EQ(languages.count(), 2);
    EXPECT_EQ(settings.dictationLanguages(), QStringList{"de"});
    EXPECT_EQ(store->writeCount(), writesBefore + 3);
}

TEST(Settings, PersonalBuildCannotBeSwitchedOntoTheHostedService)
{
    auto store = std::make_shared<InMemoryDefaults>();
    Settings settings(store, ServiceDistributionMode::personal);
    QSignalSpy changes(&settings, &Settings::usesHostedServiceChanged);
    const int writesBefore = store->writeCount();
    settings.setUsesHostedService(true);
    ASSERT_EQ(changes.count(), 2);
    EXPECT_TRUE(changes.at(0).at(0).toBool());
    EXPECT_FALSE(changes.at(1).at(0).toBool());
    EXPECT_FALSE(settings.usesHostedService());
    EXPECT_EQ(store->writeCount(), writesBefore);
    EXPECT_FALSE(settings.offersHostedService());
    EXPECT_EQ(settings.connectionMode(), "talvenora");
    settings.setUsesTalvenoraAccount(false);
    EXPECT_EQ(settings.connectionMode(), "personal");
}

// Every key of the table: a changed value is written with its own JSON type,
// survives the file, and a fresh object reads it back (the settings that are
// never read back start at their fixed value instead).
TEST(Settings, EveryKeyRoundTripsThroughTheDefaultsFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    auto first = std::make_unique<Settings>(std::make_shared<JsonFileDefaults>(path), ServiceDistributionMode::hosted);

    const auto changed = [](const auto& current) {
        using T = std::decay_t<decltype(current)>;
        if constexpr (std::is_same_v<T, bool>)
            return !current;
        else if constexpr (std::is_same_v<T, double>)
            return current + 1.25;
        else if constexpr (std::is_same_v<T, QString>)
            return current + "-changed";
        else if constexpr (std::is_same_v<T, QStringList>)
            return QStringList{"ja", "de"}; // both a dictation language and a translation target
        else if constexpr (std::is_same_v<T, TriggerKey>)
            return TriggerKey::custom(9, TriggerKey::commandFlag);
        else {
            const std::vector<T> cases = allCases<T>();
            return current == cases.back() ? cases.front() : cases.back();
        }
    };
    const auto jsonType = [](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, bool>)
            return QJsonValue::Bool;
        else if constexpr (std::is_same_v<T, double>)
            return QJsonValue::Double;
        else if constexpr (std::is_same_v<T, QStringList>)
            return QJsonValue::Array;
        else
            return QJsonValue::String;
    };
    QStringList fixedKeys;
#define CHANGE_SETTING(Type, name, setter, read, write, fallback) first->setter(changed(first->name()));
    VRL_SETTINGS_TABLE(CHANGE_SETTING)
#undef CHANGE_SETTING
#define NOTE_FIXED_Fixed(name) fixedKeys << #name;
#define NOTE_FIXED_Stored(name)
#define NOTE_FIXED_Custom(name)
#define NOTE_FIXED(Type, name, setter, read, write, fallback) NOTE_FIXED_##read(name)
    VRL_SETTINGS_TABLE(NOTE_FIXED)
    first.reset(); // writes what is pending

    auto reloaded = std::make_shared<JsonFileDefaults>(path);
    QStringList sortedKeys = Settings::keys();
    sortedKeys.sort();
    EXPECT_EQ(reloaded->dictionaryRepresentation().keys(), sortedKeys);
    Settings fresh(reloaded, ServiceDistributionMode::hosted);
    Settings defaults(std::make_shared<InMemoryDefaults>(), ServiceDistributionMode::hosted);
#define CHECK_SETTING(Type, name, setter, read, write, fallback)                                                       \
    EXPECT_EQ(reloaded->object(#name)->type(), jsonType(fresh.name())) << #name;                                       \
    if (fixedKeys.contains(#name))                                                                                     \
        EXPECT_EQ(fresh.name(), defaults.name()) << #name;                                                             \
    else                                                                                                               \
        EXPECT_EQ(fresh.name(), changed(defaults.name())) << #name;
    VRL_SETTINGS_TABLE(CHECK_SETTING)
#undef CHECK_SETTING
    EXPECT_EQ(fixedKeys.size(), 5);
}

TEST(Settings, EvaluationSnapshotLeavesTheSourceAlone)
{
    auto store = storeWith({{"dictationMode", "clean"}});
    Settings settings(store, ServiceDistributionMode::personal);
    const int writes = store->writeCount();
    const std::unique_ptr<Settings> snapshot
        = settings.evaluationSnapshot({{"dictationMode", "verbatim"}, {"maxDurationSeconds", 60}});
    EXPECT_EQ(snapshot->dictationMode(), DictationMode::verbatim);
    EXPECT_EQ(snapshot->maxDurationSeconds(), 7200.0);
    EXPECT_EQ(snapshot->serviceDistributionMode(), ServiceDistributionMode::personal);
    snapshot->setDictationMode(DictationMode::light);
    EXPECT_EQ(settings.dictationMode(), DictationMode::clean);
    EXPECT_EQ(store->string("dictationMode"), "clean");
    EXPECT_EQ(store->writeCount(), writes);
}

TEST(Settings, FixtureModeWorksOnACopyOfTheStore)
{
    auto store = storeWith({{"playSounds", false}});
    EXPECT_EQ(Settings::defaultBackingStore(store, false), store);
    const std::shared_ptr<DefaultsStore> copy = Settings::defaultBackingStore(store, true);
    ASSERT_NE(copy, store);
    Settings settings(copy, ServiceDistributionMode::hosted);
    EXPECT_FALSE(settings.playSounds());
    settings.setPlaySounds(true);
    EXPECT_EQ(store->dictionaryRepresentation(), (QJsonObject{{"playSounds", false}}));
}

TEST(Settings, SharedInstanceUsesTheStandardDefaultsFile)
{
    QTemporaryDir dir;
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    Settings::resetForTests();
    Settings::shared().setDictionaryText("Kubernetes");
    EXPECT_EQ(&Settings::shared(), &Settings::shared());
    Settings::resetForTests(); // writes what is pending
    EXPECT_EQ(JsonFileDefaults(dir.filePath("Vorlentic/defaults.json")).string("dictionaryText"), "Kubernetes");
    qputenv("XDG_CONFIG_HOME", previous);
}
