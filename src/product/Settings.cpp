#include "product/Settings.h"

#include "core/shared/SharedInstances.h"
#include "core/shared/SharedSlot.h"
#include "core/store/DefaultsStore.h"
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
#include "product/SettingsNeighbours.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QThread>
#include <atomic>

namespace {

namespace PD = SettingsNeighbours::Defaults;

// Reading a stored value by the setting's type; `fallback` stands for a key
// that is absent or holds nothing usable.
bool readStored(const DefaultsStore& store, const QString& key, bool fallback)
{
    return store.contains(key) ? store.boolValue(key) : fallback;
}

// No range is enforced: a stored 0 stays 0.
double readStored(const DefaultsStore& store, const QString& key, double fallback)
{
    return store.contains(key) ? store.doubleValue(key) : fallback;
}

QString readStored(const DefaultsStore& store, const QString& key, const QString& fallback)
{
    return store.string(key).value_or(fallback);
}

TriggerKey readStored(const DefaultsStore& store, const QString& key, const TriggerKey& fallback)
{
    if (const std::optional<QString> text = store.string(key)) {
        if (const std::optional<TriggerKey> trigger = TriggerKey::fromRaw(*text))
            return *trigger;
    }
    return fallback;
}

template <TabledEnum E>
E readStored(const DefaultsStore& store, const QString& key, E fallback)
{
    if (const std::optional<QString> text = store.string(key))
        return fromRaw<E>(*text).value_or(fallback);
    return fallback;
}

QJsonValue toStored(bool value)
{
    return QJsonValue(value);
}
QJsonValue toStored(double value)
{
    return QJsonValue(value);
}
QJsonValue toStored(const QString& value)
{
    return QJsonValue(value);
}
QJsonValue toStored(const QStringList& value)
{
    return QJsonArray::fromStringList(value);
}
QJsonValue toStored(const TriggerKey& value)
{
    return QJsonValue(value.rawValue());
}
template <TabledEnum E>
QJsonValue toStored(E value)
{
    return QJsonValue(rawValue(value));
}

const QString usesTalvenoraAccountKey = QStringLiteral("usesTalvenoraAccount");
const QString usesHostedServiceKey = QStringLiteral("usesHostedService");
const QString dictationLanguagesKey = QStringLiteral("dictationLanguages");
const QString translationFavoritesKey = QStringLiteral("translationFavorites");
const QString keepUsageStatisticsKey = QStringLiteral("keepUsageStatistics");

SharedSlot<Settings>& sharedSlot()
{
    static SharedSlot<Settings> slot;
    return slot;
}

// Drops the shared settings while the application object still exists, so
// the defaults store behind them writes what is pending and stops its queue
// (see JsonFileDefaults::shared).
void endSharedSettings()
{
    const auto settings = sharedSlot().take();
}

std::shared_ptr<DefaultsStore> chooseStore(std::shared_ptr<DefaultsStore> injected)
{
    if (injected)
        return injected;
    return Settings::defaultBackingStore(JsonFileDefaults::shared(),
                                         SettingsNeighbours::fixtureLogDirectory().has_value());
}

}

const int Settings::translationFavoriteLimit = static_cast<int>(PD::translationFavoriteLimit);

Settings::Settings(std::shared_ptr<DefaultsStore> defaults, ServiceDistributionMode serviceDistributionMode,
                   bool hostedServiceAddress, QObject* parent)
    : QObject(parent)
    , m_defaults(chooseStore(std::move(defaults)))
    , m_serviceDistributionMode(serviceDistributionMode)
{
    const DefaultsStore& store = *m_defaults;
#define VRL_READ_Stored(Type, name, fallback) m_##name = readStored(store, QStringLiteral(#name), Type(fallback));
#define VRL_READ_Fixed(Type, name, fallback) m_##name = Type(fallback);
#define VRL_READ_Custom(Type, name, fallback)
#define VRL_READ_SETTING(Type, name, setter, read, write, fallback) VRL_READ_##read(Type, name, fallback)
    VRL_SETTINGS_TABLE(VRL_READ_SETTING)
#undef VRL_READ_SETTING
#undef VRL_READ_Custom
#undef VRL_READ_Fixed
#undef VRL_READ_Stored
    readCustomSettings(hostedServiceAddress);
}

Settings::~Settings() = default;

void Settings::readCustomSettings(bool hostedServiceAddress)
{
    DefaultsStore& store = *m_defaults;
    m_dictationLanguages = SettingsNeighbours::normalizedDictationLanguages(
        store.stringArray(dictationLanguagesKey).value_or(SettingsNeighbours::systemDefaultDictationLanguages()));
    m_translationFavorites
        = normalizedTranslationFavorites(store.stringArray(translationFavoritesKey).value_or(QStringList()));
    // Follows saveHistory until pinKeepUsageStatisticsDefault() stores it.
    m_keepUsageStatistics = readStored(store, keepUsageStatisticsKey, m_saveHistory);

    // First run: an install that has been set up before, or that ever stored
    // an engine or a cleanup model (even one that no longer decodes), keeps
    // its own provider keys; a new one starts on the build's own service, or
    // on its own keys when this build has no hosted service to start on.
    const bool existingInstall = store.boolValue(QStringLiteral("hasCompletedSetup"))
        || store.contains(QStringLiteral("sttEngine")) || store.contains(QStringLiteral("cleanupModel"));
    if (store.contains(usesTalvenoraAccountKey)) {
        m_usesTalvenoraAccount = store.boolValue(usesTalvenoraAccountKey);
    } else {
        m_usesTalvenoraAccount = m_serviceDistributionMode == ServiceDistributionMode::personal && !existingInstall;
        store.set(usesTalvenoraAccountKey, m_usesTalvenoraAccount);
    }
    bool hostedCandidate = false;
    if (store.contains(usesHostedServiceKey)) {
        hostedCandidate = store.boolValue(usesHostedServiceKey);
    } else {
        hostedCandidate
            = m_serviceDistributionMode == ServiceDistributionMode::hosted && hostedServiceAddress && !existingInstall;
        store.set(usesHostedServiceKey, hostedCandidate);
    }
    m_usesHostedService = offersHostedService() && hostedCandidate;
}

template <typename T, typename Signal>
void Settings::publish(T& field, const T& value, const QString& key, Signal changed)
{
    emit settingWillChange(key);
    field = value;
    emit(this->*changed)(field);
}

void Settings::store(const QString& key, const QJsonValue& value)
{
    m_defaults->set(key, value);
}

#define VRL_SETTER_Store(Type, name, setter)                                                                           \
    void Settings::setter(const Type& value)                                                                           \
    {                                                                                                                  \
        publish(m_##name, value, QStringLiteral(#name), &Settings::name##Changed);                                     \
        store(QStringLiteral(#name), toStored(m_##name));                                                              \
    }
#define VRL_SETTER_Custom(Type, name, setter)
#define VRL_DEFINE_SETTER(Type, name, setter, read, write, fallback) VRL_SETTER_##write(Type, name, setter)
VRL_SETTINGS_TABLE(VRL_DEFINE_SETTER)
#undef VRL_DEFINE_SETTER
#undef VRL_SETTER_Custom
#undef VRL_SETTER_Store

void Settings::setDictationLanguages(const QStringList& value)
{
    publish(m_dictationLanguages, value, dictationLanguagesKey, &Settings::dictationLanguagesChanged);
    const QStringList normalized = SettingsNeighbours::normalizedDictationLanguages(value);
    if (normalized != value)
        publish(m_dictationLanguages, normalized, dictationLanguagesKey, &Settings::dictationLanguagesChanged);
    store(dictationLanguagesKey, toStored(normalized));
}

void Settings::setTranslationFavorites(const QStringList& value)
{
    publish(m_translationFavorites, value, translationFavoritesKey, &Settings::translationFavoritesChanged);
    const QStringList normalized = normalizedTranslationFavorites(value);
    if (normalized != value)
        publish(m_translationFavorites, normalized, translationFavoritesKey, &Settings::translationFavoritesChanged);
    store(translationFavoritesKey, toStored(normalized));
}

void Settings::setUsesHostedService(const bool& value)
{
    publish(m_usesHostedService, value, usesHostedServiceKey, &Settings::usesHostedServiceChanged);
    if (!offersHostedService() && value) {
        // A build without the hosted service cannot be switched onto it.
        publish(m_usesHostedService, false, usesHostedServiceKey, &Settings::usesHostedServiceChanged);
        return;
    }
    store(usesHostedServiceKey, toStored(m_usesHostedService));
}

QStringList Settings::normalizedTranslationFavorites(const QStringList& favorites)
{
    const QStringList targets = SettingsNeighbours::translationTargetCodes();
    QStringList kept;
    for (const QString& code : favorites) {
        if (kept.size() >= translationFavoriteLimit)
            break;
        if (targets.contains(code) && !kept.contains(code))
            kept.append(code);
    }
    return kept;
}

QString Settings::connectionMode() const
{
    if (m_usesTalvenoraAccount)
        return QStringLiteral("talvenora");
    if (m_usesHostedService)
        return QStringLiteral("anonymous");
    return QStringLiteral("personal");
}

Settings& Settings::shared()
{
    SharedInstances::registerReset(&Settings::resetForTests);
    return sharedSlot().get([] {
        auto settings = std::make_unique<Settings>();
        SharedInstances::endWithApplication(endSharedSettings);
        // Observable objects live on the main thread, whoever asks first.
        QCoreApplication* app = QCoreApplication::instance();
        if (app && settings->thread() != app->thread())
            settings->moveToThread(app->thread());
        return settings;
    });
}

void Settings::resetForTests()
{
    endSharedSettings();
    JsonFileDefaults::resetForTests();
}

std::shared_ptr<DefaultsStore> Settings::defaultBackingStore(std::shared_ptr<DefaultsStore> store, bool fixtureMode)
{
    if (!fixtureMode)
        return store;
    return InMemoryDefaults::snapshot(*store);
}

const QStringList& Settings::keys()
{
#define VRL_SETTING_KEY(Type, name, setter, read, write, fallback) QStringLiteral(#name),
    static const QStringList all{VRL_SETTINGS_TABLE(VRL_SETTING_KEY)};
#undef VRL_SETTING_KEY
    return all;
}

std::unique_ptr<Settings> Settings::evaluationSnapshot(const QJsonObject& overrides) const
{
    std::shared_ptr<InMemoryDefaults> copy = InMemoryDefaults::snapshot(*m_defaults);
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        copy->set(it.key(), it.value());
    return std::make_unique<Settings>(copy, m_serviceDistributionMode);
}
