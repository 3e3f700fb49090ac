#include "product/Keychain.h"

#include "core/error/FileError.h"
#include "core/io/AtomicFile.h"
#include "core/io/JsonWriter.h"
#include "core/io/OsPlaces.h"
#include "core/io/ProcessContext.h"
#include "core/log/Log.h"
#include "core/queue/MainQueue.h"
#include "core/queue/SerialQueue.h"
#include "core/shared/SharedInstances.h"
#include "core/shared/SharedSlot.h"
#include "core/store/QtKeychainSecretStore.h"
#include "core/store/SecretStore.h"
#include "product/UITestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPromise>

namespace {
// Far above any real key file; a bigger one is not ours to parse.
constexpr qint64 maximumKeyFileBytes = 64 * 1024;

bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Line breaks and tabs are what a paste brings along; sanitize() drops them.
// Any other control character means the value is not a key.
bool holdsForeignControlCharacters(const QString& value)
{
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (isControl(u) && u != u'\t' && u != u'\n' && u != u'\r')
            return true;
    }
    return false;
}

bool holdsControlCharacters(const QString& value)
{
    for (const QChar c : value) {
        if (isControl(c.unicode()))
            return true;
    }
    return false;
}

// A stored key must be what set() would have stored.
bool isUsableKey(const QString& value)
{
    return !value.isEmpty() && Keychain::sanitize(value) == value;
}

// Missing folders are created 0700, parents included.
void ensureFolder(const QString& path, bool requirePrivate)
{
    const QString clean = QDir::cleanPath(path);
    QStringList missing;
    for (QString folder = QFileInfo(clean).absolutePath(); !QFileInfo::exists(folder);
         folder = QFileInfo(folder).absolutePath()) {
        missing.prepend(folder);
        if (folder == QLatin1String("/"))
            break;
    }
    for (const auto& folder : missing)
        AtomicFile::ensureDirectory(folder, 0700, false);
    AtomicFile::ensureDirectory(clean, 0700, requirePrivate);
}

SharedSlot<Keychain>& sharedSlot()
{
    static SharedSlot<Keychain> slot;
    return slot;
}

// Kept apart from the store's slot: making the store reads it.
struct DirectoryCache {
    QMutex mutex;
    std::optional<QString> directory;
};

DirectoryCache& directoryCache()
{
    static DirectoryCache cache;
    return cache;
}

// Drops the shared store while the application object still exists: its
// queue finishes the work already handed to it (a key just set is stored)
// and its thread stops. After the application is gone Qt no longer delivers
// the queue's quit message, and waiting for the thread would hang the exit.
void endSharedStore()
{
    const auto keychain = sharedSlot().take();
}
}

Keychain::Keychain(Options options)
    : m_options(std::move(options))
    , m_queue(std::make_unique<SerialQueue>(QStringLiteral("com.vek.vorlentic.keychain")))
{
    if (!m_options.secretStore)
        m_backend = Backend::fileOnly;
}

Keychain::~Keychain() = default;

Keychain& Keychain::shared()
{
    SharedInstances::registerReset(&Keychain::resetForTests);
    return sharedSlot().get([] {
        auto keychain = std::make_unique<Keychain>(liveOptions());
        SharedInstances::endWithApplication(endSharedStore);
        keychain->preload(knownAccounts());
        return keychain;
    });
}

void Keychain::resetForTests()
{
    endSharedStore();
    auto& cache = directoryCache();
    QMutexLocker lock(&cache.mutex);
    cache.directory.reset();
}

Keychain::Options Keychain::liveOptions()
{
    Options options;
    options.directory = directory();
    if (UITestEnvironment::active()) {
        // A UI-test run must not see the user's real keys, in the keyring or
        // in the environment; its root is a temporary folder that must be ours.
        options.requirePrivateDirectory = true;
        options.environmentFallback = false;
    } else {
        options.secretStore = std::make_shared<QtKeychainSecretStore>(secretServiceName);
    }
    return options;
}

QString Keychain::directory()
{
    SharedInstances::registerReset(&Keychain::resetForTests);
    auto& cache = directoryCache();
    {
        QMutexLocker lock(&cache.mutex);
        if (cache.directory)
            return *cache.directory;
    }
    // Found outside the lock: the UI-test switch may read files. In a UI-test
    // run without a usable temporary folder it throws FileError: better no
    // key store than the user's real folder.
    QString folder = OsPlaces::supportDirectory();
    if (UITestEnvironment::active()) {
        if (auto root = UITestEnvironment::storageRoot())
            folder = QDir::cleanPath(*root);
    }
    QMutexLocker lock(&cache.mutex);
    if (!cache.directory)
        cache.directory = folder;
    return *cache.directory;
}

QString Keychain::keyFilePath() const
{
    return QDir::cleanPath(m_options.directory) + QLatin1Char('/') + fileName;
}

QString Keychain::sanitize(const QString& value)
{
    QString result;
    result.reserve(value.size());
    for (const QChar c : value) {
        if (c.unicode() >= 0x21 && c.unicode() <= 0x7E)
            result.append(c);
    }
    return result;
}

const QStringList& Keychain::knownAccounts()
{
    static const QStringList accounts{QStringLiteral("openai"), QStringLiteral("anthropic"),
                                      QStringLiteral("assemblyai"), QStringLiteral("orvalis")};
    return accounts;
}

std::optional<QString> Keychain::environmentVariable(const QString& account)
{
    if (account == QLatin1String("openai"))
        return QStringLiteral("OPENAI_API_KEY");
    if (account == QLatin1String("anthropic"))
        return QStringLiteral("ANTHROPIC_API_KEY");
    if (account == QLatin1String("assemblyai"))
        return QStringLiteral("ASSEMBLYAI_API_KEY");
    return std::nullopt;
}

// ---- Public operations -------------------------------------------------

std::optional<std::optional<QString>> Keychain::cached(const QString& account) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_cache.constFind(account);
    if (it == m_cache.constEnd())
        return std::nullopt;
    return *it;
}

void Keychain::remember(const QString& account, const std::optional<QString>& key)
{
    QMutexLocker lock(&m_mutex);
    m_cache.insert(account, key);
}

template <typename T, typename Work>
T Keychain::onQueue(Work&& work)
{
    if (m_queue->isCurrent())
        return work();
    // The main thread should find its answers cached (the shared store
    // preloads the known accounts) or use the async forms. Should it get
    // here anyway, the wait is bounded by the secret store's time-out; it is
    // logged so the caller can be moved off the main thread.
    if (MainQueue::isCurrent())
        Log::warn(QStringLiteral("Key store: blocking call on the main thread"));
    return m_queue->sync<T>(std::function<T()>(std::forward<Work>(work)));
}

std::optional<QString> Keychain::get(const QString& account)
{
    if (auto hit = cached(account))
        return *hit;
    return onQueue<std::optional<QString>>([this, account] { return lookup(account); });
}

bool Keychain::set(const QString& account, const QString& value)
{
    return onQueue<bool>([this, account, value] { return store(account, value); });
}

std::optional<QString> Keychain::apiKey(const QString& account)
{
    if (auto key = get(account))
        return key;
    return fromEnvironment(account);
}

std::optional<bool> Keychain::apiKeyKnown(const QString& account) const
{
    const auto hit = cached(account);
    if (hit && hit->has_value())
        return true;
    if (fromEnvironment(account))
        return true;
    return hit ? std::optional(false) : std::nullopt;
}

QFuture<std::optional<QString>> Keychain::getAsync(const QString& account)
{
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    auto future = promise->future();
    promise->start();
    m_queue->async([this, promise, account] {
        promise->addResult(lookup(account));
        promise->finish();
    });
    return future;
}

QFuture<bool> Keychain::setAsync(const QString& account, const QString& value)
{
    auto promise = std::make_shared<QPromise<bool>>();
    auto future = promise->future();
    promise->start();
    m_queue->async([this, promise, account, value] {
        promise->addResult(store(account, value));
        promise->finish();
    });
    return future;
}

QFuture<std::optional<QString>> Keychain::apiKeyAsync(const QString& account)
{
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    auto future = promise->future();
    promise->start();
    m_queue->async([this, promise, account] {
        auto key = lookup(account);
        promise->addResult(key ? key : fromEnvironment(account));
        promise->finish();
    });
    return future;
}

void Keychain::preload(const QStringList& accounts)
{
    m_queue->async([this, accounts] {
        for (const auto& account : accounts)
            lookup(account);
    });
}

std::optional<QString> Keychain::fromEnvironment(const QString& account) const
{
    if (!m_options.environmentFallback)
        return std::nullopt;
    const auto variable = environmentVariable(account);
    if (!variable)
        return std::nullopt;
    const QString value = ProcessContext::environment().value(*variable);
    if (value.isEmpty())
        return std::nullopt;
    // The value is used as given, but it ends up in a request header.
    if (holdsControlCharacters(value)) {
        Log::warn(QStringLiteral("Ignoring %1: it holds control characters").arg(*variable));
        return std::nullopt;
    }
    return value;
}

// ---- Work on the queue ---------------------------------------------------

std::optional<QString> Keychain::lookup(const QString& account)
{
    if (auto hit = cached(account))
        return *hit;
    const Lookup found = readFromStores(account);
    if (found.definitive)
        remember(account, found.key);
    return found.key;
}

Keychain::Lookup Keychain::readFromStores(const QString& account)
{
    if (m_backend != Backend::fileOnly) {
        const auto result = m_options.secretStore->read(account);
        switch (result.status) {
        case SecretStore::Status::ok:
            m_backend = Backend::secretStore;
            if (isUsableKey(result.value))
                return {result.value, true};
            Log::warn(QStringLiteral("Key store: ignored an unusable secret (account=%1)").arg(account));
            return {std::nullopt, true};
        case SecretStore::Status::notFound:
            m_backend = Backend::secretStore;
            break; // a key kept in the file while no service answered still counts
        case SecretStore::Status::unavailable:
            markSecretStoreUnavailable(result.detail);
            break;
        case SecretStore::Status::failed:
            Log::warn(QStringLiteral("Key store read failed: ") + result.detail);
            return {std::nullopt, false};
        }
    }
    loadFile();
    const auto it = m_fileKeys.constFind(account);
    if (it == m_fileKeys.constEnd())
        return {std::nullopt, true};
    return {*it, true};
}

bool Keychain::store(const QString& account, const QString& value)
{
    if (holdsForeignControlCharacters(value)) {
        Log::warn(QStringLiteral("Key store refused a key holding control characters (account=%1)").arg(account));
        return false;
    }
    const QString key = sanitize(value);
    if (m_backend != Backend::fileOnly) {
        const auto result
            = key.isEmpty() ? m_options.secretStore->remove(account) : m_options.secretStore->write(account, key);
        switch (result.status) {
        case SecretStore::Status::ok:
        case SecretStore::Status::notFound:
            m_backend = Backend::secretStore;
            dropFromFile(account);
            remember(account, key.isEmpty() ? std::nullopt : std::optional<QString>(key));
            return true;
        case SecretStore::Status::unavailable:
            markSecretStoreUnavailable(result.detail);
            break;
        case SecretStore::Status::failed:
            Log::error(QStringLiteral("Key store write failed: ") + result.detail);
            return false;
        }
    }
    return storeInFile(account, key);
}

bool Keychain::storeInFile(const QString& account, const QString& key)
{
    loadFile();
    QHash<QString, QString> keys = m_fileKeys;
    if (key.isEmpty())
        keys.remove(account);
    else
        keys.insert(account, key);
    if (!persistFile(keys))
        return false;
    m_fileKeys = keys;
    remember(account, key.isEmpty() ? std::nullopt : std::optional<QString>(key));
    return true;
}

// Once the secret store holds an account's key, a copy left in the file
// from a time without a secret service goes.
void Keychain::dropFromFile(const QString& account)
{
    loadFile();
    if (!m_fileKeys.contains(account))
        return;
    QHash<QString, QString> keys = m_fileKeys;
    keys.remove(account);
    if (persistFile(keys))
        m_fileKeys = keys;
}

void Keychain::markSecretStoreUnavailable(const QString& detail)
{
    m_backend = Backend::fileOnly;
    Log::warn(QStringLiteral("No secret service answered (%1); API keys are kept in the private key file").arg(detail));
}

void Keychain::loadFile()
{
    if (m_fileLoaded)
        return;
    m_fileLoaded = true;
    const QString path = keyFilePath();
    std::optional<QByteArray> bytes;
    try {
        bytes = AtomicFile::read(path, maximumKeyFileBytes);
    } catch (const AppError& error) {
        m_fileNeedsSetAside = true;
        Log::warn(QStringLiteral("Key file unreadable, ignored: ") + error.description());
        return;
    }
    if (!bytes)
        return;
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        m_fileNeedsSetAside = true;
        Log::warn(QStringLiteral("Key file is not a JSON object, ignored"));
        return;
    }
    const QJsonObject object = document.object();
    int skipped = 0;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString value = it.value().toString();
        if (it.value().isString() && value.isEmpty())
            continue; // an empty key is no key
        if (!it.key().isEmpty() && it.value().isString() && isUsableKey(value))
            m_fileKeys.insert(it.key(), value);
        else
            ++skipped;
    }
    // Neither the account names nor the values are logged: a hand-edited
    // file may hold a key in either place.
    if (skipped > 0)
        Log::warn(QStringLiteral("Key file: skipped %1 malformed member(s); the other keys stay in use").arg(skipped));
}

bool Keychain::persistFile(const QHash<QString, QString>& keys)
{
    const QString path = keyFilePath();
    try {
        ensureFolder(m_options.directory, m_options.requirePrivateDirectory);
        if (m_fileNeedsSetAside) {
            // Whatever it holds is kept for the user, never overwritten.
            const QFileInfo existing(path);
            if (existing.exists() || existing.isSymLink()) {
                if (!AtomicFile::moveAside(path))
                    throw FileError(FileError::Kind::setAside,
                                    QStringLiteral("the unreadable key file could not be moved aside"));
                Log::warn(QStringLiteral("Unreadable key file moved aside"));
            }
            m_fileNeedsSetAside = false;
        }
        QJsonObject object;
        for (auto it = keys.constBegin(); it != keys.constEnd(); ++it)
            object.insert(it.key(), it.value());
        JsonWriter::Options format;
        format.pretty = false;
        format.sortKeys = true;
        format.escapeSlashes = true;
        // Created 0600 from the start: the keys are never readable by others,
        // not even for a moment.
        AtomicFile::write(path, JsonWriter::write(QJsonValue(object), format), 0600);
        return true;
    } catch (const AppError& error) {
        Log::error(QStringLiteral("Key store write failed: ") + error.description());
        return false;
    }
}
