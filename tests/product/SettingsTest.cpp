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

using namespace Qt::StringLiterals;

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
    EXPECT_EQ(settings.translationLanguage(), u"en"_s);
    EXPECT_TRUE(settings.translationFavorites().isEmpty());
    EXPECT_FALSE(settings.dictationLanguages().isEmpty());
    EXPECT_TRUE(settings.openAIBaseURL().startsWith(u"https://"_s));
    EXPECT_EQ(Settings::keys().size(), 51);
    // Construction writes only the first-run connection choice.
    EXPECT_EQ(store->writeCount(), 2);
}

TEST(Settings, UnusableStoredValuesGiveTheDefaultAndNumbersReadAsStored)
{
    struct Case {
        QString what;
        QJsonObject stored;
        std::function<bool(const Settings&)> holds;
    };
    const QJsonArray favourites{u"xx"_s, u"de"_s, u"de"_s, u"fr"_s, u"es"_s, u"it"_s, u"ja"_s};
    const Case cases[] = {
        {u"unknown engine"_s,
         {{u"sttEngine"_s, u"whisper"_s}},
         [](auto& s) { return s.sttEngine() == STTEngine::openAIPost; }},
        {u"engine as a number"_s,
         {{u"sttEngine"_s, 2}},
         [](auto& s) { return s.sttEngine() == STTEngine::openAIPost; }},
        {u"variant in another case"_s,
         {{u"chineseVariant"_s, u"Traditional"_s}},
         [](auto& s) { return s.chineseVariant() == ChineseVariant::simplified; }},
        {u"Boolean as a number"_s,
         {{u"playSounds"_s, 0}, {u"showPreview"_s, 2}},
         [](auto& s) { return !s.playSounds() && s.showPreview(); }},
        {u"Boolean as a text"_s, {{u"playSounds"_s, u"true"_s}}, [](auto& s) { return !s.playSounds(); }},
        {u"timeout of 0"_s, {{u"llmTimeout"_s, 0}}, [](auto& s) { return s.llmTimeout() == 0.0; }},
        {u"timeout as a text"_s, {{u"llmTimeout"_s, u"7"_s}}, [](auto& s) { return s.llmTimeout() == 0.0; }},
        {u"text as a number"_s, {{u"dictionaryText"_s, 5}}, [](auto& s) { return s.dictionaryText().isEmpty(); }},
        {u"refused custom trigger"_s,
         {{u"triggerKey"_s, u"custom:9:786432"_s}},
         [](auto& s) { return s.triggerKey() == TriggerKey::fn; }},
        {u"custom trigger"_s,
         {{u"triggerKey"_s, u"custom:9:1048576"_s}},
         [](auto& s) { return s.triggerKey().rawValue() == u"custom:9:1048576"_s; }},
        {u"never read back"_s,
         {{u"holdThreshold"_s, 0.5}, {u"secondaryTrigger"_s, u"rightOption"_s}, {u"interceptTrigger"_s, false}},
         [](auto& s) {
             return s.holdThreshold() == 0.35 && s.secondaryTrigger() == SecondaryTrigger::none && s.interceptTrigger();
         }},
        {u"usage statistics follow history"_s,
         {{u"saveHistory"_s, false}},
         [](auto& s) { return !s.keepUsageStatistics(); }},
        {u"favourites normalised"_s,
         {{u"translationFavorites"_s, favourites}},
         [](auto& s) {
             return s.translationFavorites() == QStringList{u"de"_s, u"fr"_s, u"es"_s, u"it"_s};
         }},
        {u"favourites not all texts"_s,
         {{u"translationFavorites"_s, QJsonArray{1, u"de"_s}}},
         [](auto& s) { return s.translationFavorites().isEmpty(); }},
        {u"languages normalised"_s,
         {{u"dictationLanguages"_s, QJsonArray{u"zh"_s, u"xx"_s, u"en"_s, u"zh"_s}}},
         [](auto& s) {
             return s.dictationLanguages() == QStringList{u"zh"_s, u"en"_s};
         }},
        {u"no known language"_s,
         {{u"dictationLanguages"_s, QJsonArray{u"xx"_s}}},
         [](auto& s) { return !s.dictationLanguages().isEmpty() && !s.dictationLanguages().contains(u"xx"_s); }},
    };
    for (const Case& c : cases) {
        auto store = storeWith(c.stored);
        const QJsonObject before = store->dictionaryRepresentation();
        Settings settings(store, ServiceDistributionMode::hosted);
        EXPECT_TRUE(c.holds(settings)) << c.what.toStdString();
        // Normalised lists are not written back at construction.
        for (auto it = before.begin(); it != before.end(); ++it)
            EXPECT_EQ(store->object(it.key()), it.value()) << c.what.toStdString();
    }
}

TEST(Settings, FirstRunChoosesTheConnectionAndWritesItOnce)
{
    struct Case {
        QString what;
        ServiceDistributionMode mode;
        bool hostedAddress; // the build carries the hosted service's address
        QJsonObject stored;
        bool account;
        bool hosted;
        QJsonObject storedAfter; // connection keys afterwards
    };
    using M = ServiceDistributionMode;
    const Case cases[] = {
        {u"new personal install"_s,
         M::personal,
         true,
         {},
         true,
         false,
         {{u"usesTalvenoraAccount"_s, true}, {u"usesHostedService"_s, false}}},
        {u"new hosted install"_s,
         M::hosted,
         true,
         {},
         false,
         true,
         {{u"usesTalvenoraAccount"_s, false}, {u"usesHostedService"_s, true}}},
        {u"new install on a hosted build without the service's address"_s,
         M::hosted,
         false,
         {},
         false,
         false,
         {{u"usesTalvenoraAccount"_s, false}, {u"usesHostedService"_s, false}}},
        {u"set up before"_s,
         M::hosted,
         true,
         {{u"hasCompletedSetup"_s, true}},
         false,
         false,
         {{u"usesTalvenoraAccount"_s, false}, {u"usesHostedService"_s, false}}},
        {u"undecodable engine stored"_s,
         M::hosted,
         true,
         {{u"sttEngine"_s, u"whisper"_s}},
         false,
         false,
         {{u"usesTalvenoraAccount"_s, false}, {u"usesHostedService"_s, false}}},
        {u"cleanup model stored"_s,
         M::personal,
         true,
         {{u"cleanupModel"_s, u"auto"_s}},
         false,
         false,
         {{u"usesTalvenoraAccount"_s, false}, {u"usesHostedService"_s, false}}},
        {u"personal build ignores a stored hosted choice"_s,
         M::personal,
         true,
         {{u"usesHostedService"_s, true}},
         true,
         false,
         {{u"usesTalvenoraAccount"_s, true}, {u"usesHostedService"_s, true}}},
        {u"stored choices win"_s,
         M::hosted,
         true,
         {{u"usesTalvenoraAccount"_s, true}, {u"usesHostedService"_s, false}},
         true,
         false,
         {{u"usesTalvenoraAccount"_s, true}, {u"usesHostedService"_s, false}}},
    };
    for (const Case& c : cases) {
        auto store = storeWith(c.stored);
        Settings settings(store, c.mode, c.hostedAddress);
        EXPECT_EQ(settings.usesTalvenoraAccount(), c.account) << c.what.toStdString();
        EXPECT_EQ(settings.usesHostedService(), c.hosted) << c.what.toStdString();
        for (auto it = c.storedAfter.begin(); it != c.storedAfter.end(); ++it)
            EXPECT_EQ(store->object(it.key()), it.value()) << c.what.toStdString() << " " << it.key().toStdString();
    }
    auto store = std::make_shared<InMemoryDefaults>();
    Settings(store, ServiceDistributionMode::hosted, true);
    Settings again(store, ServiceDistributionMode::hosted, true);
    EXPECT_EQ(store->writeCount(), 2);
    EXPECT_EQ(again.connectionMode(), u"anonymous"_s);
}

TEST(Settings, AssignmentAnnouncesThenPublishesThenWrites)
{
    auto store = std::make_shared<InMemoryDefaults>();
    Settings settings(store, ServiceDistributionMode::hosted);
    QStringList events;
    QObject::connect(&settings, &Settings::settingWillChange, [&](const QString& key) {
        events << key + u" will change from "_s + rawValue(settings.sttEngine());
    });
    QObject::connect(&settings, &Settings::sttEngineChanged, [&](STTEngine value) {
        events << u"changed to "_s + rawValue(value) + u", stored "_s
                + store->string(u"sttEngine"_s).value_or(u"nothing"_s);
    });
    settings.setSttEngine(STTEngine::assemblyAI);
    settings.setSttEngine(STTEngine::assemblyAI); // no change, still published and written
    EXPECT_EQ(events,
              (QStringList{u"sttEngine will change from openai-post"_s, u"changed to assemblyai, stored nothing"_s,
                           u"sttEngine will change from assemblyai"_s, u"changed to assemblyai, stored assemblyai"_s}));
    EXPECT_EQ(store->string(u"sttEngine"_s), u"assemblyai"_s);
    EXPECT_EQ(store->writeCount(), 2 + 2);
}

TEST(Settings, ListsAreNormalisedOnAssignmentWithASecondChange)
{
    auto store = std::make_shared<InMemoryDefaults>();
    Settings settings(store, ServiceDistributionMode::hosted);
    QSignalSpy favourites(&settings, &Settings::translationFavoritesChanged);
    QSignalSpy languages(&settings, &Settings::dictationLanguagesChanged);
    const int writesBefore = store->writeCount();

    settings.setTranslationFavorites({u"xx"_s, u"de"_s, u"de"_s, u"fr"_s, u"es"_s, u"it"_s, u"ja"_s});
    ASSERT_EQ(favourites.count(), 2);
    EXPECT_EQ(favourites.at(1).at(0).toStringList(), (QStringList{u"de"_s, u"fr"_s, u"es"_s, u"it"_s}));
    EXPECT_EQ(store->stringArray(u"translationFavorites"_s), (QStringList{u"de"_s, u"fr"_s, u"es"_s, u"it"_s}));
    settings.setTranslationFavorites(settings.translationFavorites());
    EXPECT_EQ(favourites.count(), 3);

    settings.setDictationLanguages({u"de"_s, u"de"_s});
    EXPECT_EQ(languages.count(), 2);
    EXPECT_EQ(settings.dictationLanguages(), QStringList{u"de"_s});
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
    EXPECT_EQ(settings.connectionMode(), u"talvenora"_s);
    settings.setUsesTalvenoraAccount(false);
    EXPECT_EQ(settings.connectionMode(), u"personal"_s);
}

// Every key of the table: a changed value is written with its own JSON type,
// survives the file, and a fresh object reads it back (the settings that are
// never read back start at their fixed value instead).
TEST(Settings, EveryKeyRoundTripsThroughTheDefaultsFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"defaults.json"_s);
    auto first = std::make_unique<Settings>(std::make_shared<JsonFileDefaults>(path), ServiceDistributionMode::hosted);

    const auto changed = [](const auto& current) {
        using T = std::decay_t<decltype(current)>;
        if constexpr (std::is_same_v<T, bool>)
            return !current;
        else if constexpr (std::is_same_v<T, double>)
            return current + 1.25;
        else if constexpr (std::is_same_v<T, QString>)
            return current + u"-changed"_s;
        else if constexpr (std::is_same_v<T, QStringList>)
            return QStringList{u"ja"_s, u"de"_s}; // both a dictation language and a translation target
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
#define NOTE_FIXED_Fixed(name) fixedKeys << QStringLiteral(#name);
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
    EXPECT_EQ(reloaded->object(QStringLiteral(#name))->type(), jsonType(fresh.name())) << #name;                       \
    if (fixedKeys.contains(QStringLiteral(#name)))                                                                     \
        EXPECT_EQ(fresh.name(), defaults.name()) << #name;                                                             \
    else                                                                                                               \
        EXPECT_EQ(fresh.name(), changed(defaults.name())) << #name;
    VRL_SETTINGS_TABLE(CHECK_SETTING)
#undef CHECK_SETTING
    EXPECT_EQ(fixedKeys.size(), 5);
}

TEST(Settings, EvaluationSnapshotLeavesTheSourceAlone)
{
    auto store = storeWith({{u"dictationMode"_s, u"clean"_s}});
    Settings settings(store, ServiceDistributionMode::personal);
    const int writes = store->writeCount();
    const std::unique_ptr<Settings> snapshot
        = settings.evaluationSnapshot({{u"dictationMode"_s, u"verbatim"_s}, {u"maxDurationSeconds"_s, 60}});
    EXPECT_EQ(snapshot->dictationMode(), DictationMode::verbatim);
    EXPECT_EQ(snapshot->maxDurationSeconds(), 7200.0);
    EXPECT_EQ(snapshot->serviceDistributionMode(), ServiceDistributionMode::personal);
    snapshot->setDictationMode(DictationMode::light);
    EXPECT_EQ(settings.dictationMode(), DictationMode::clean);
    EXPECT_EQ(store->string(u"dictationMode"_s), u"clean"_s);
    EXPECT_EQ(store->writeCount(), writes);
}

TEST(Settings, FixtureModeWorksOnACopyOfTheStore)
{
    auto store = storeWith({{u"playSounds"_s, false}});
    EXPECT_EQ(Settings::defaultBackingStore(store, false), store);
    const std::shared_ptr<DefaultsStore> copy = Settings::defaultBackingStore(store, true);
    ASSERT_NE(copy, store);
    Settings settings(copy, ServiceDistributionMode::hosted);
    EXPECT_FALSE(settings.playSounds());
    settings.setPlaySounds(true);
    EXPECT_EQ(store->dictionaryRepresentation(), (QJsonObject{{u"playSounds"_s, false}}));
}

TEST(Settings, SharedInstanceUsesTheStandardDefaultsFile)
{
    QTemporaryDir dir;
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    Settings::resetForTests();
    Settings::shared().setDictionaryText(u"Kubernetes"_s);
    EXPECT_EQ(&Settings::shared(), &Settings::shared());
    Settings::resetForTests(); // writes what is pending
    EXPECT_EQ(JsonFileDefaults(dir.filePath(u"Vorlentic/defaults.json"_s)).string(u"dictionaryText"_s),
              u"Kubernetes"_s);
    qputenv("XDG_CONFIG_HOME", previous);
}
