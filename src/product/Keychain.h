#pragma once
// The API keys the user pastes for the outside providers, one per account
// ("openai", "anthropic", "assemblyai", "orvalis"; any text is accepted).
//
// Keys live in the system secret store. Only where no secret service
// answers (a headless machine, CI) do they fall back to the private key file
// "keys.json" in the support folder: created 0600 in a 0700 folder, written
// compactly with sorted keys. A UI-test run keeps its keys in the test's
// storage root and never reaches the real secret store or the environment.
//
// Reads are cached for the life of the process (a key changed by another
// process is seen at the next start). Secret-store and file work runs on the
// store's own queue; the blocking forms wait for it (cached answers return at
// once, and the shared store preloads the known accounts), so code on the
// main thread uses the cache or the async forms. Keys never reach the log.
#include <QFuture>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class SecretStore;
class SerialQueue;

class Keychain {
public:
    struct Options {
        QString directory; // folder of the key file
        bool requirePrivateDirectory = false; // an existing folder must be ours and closed to others
        std::shared_ptr<SecretStore> secretStore; // null: the key file only
        bool environmentFallback = true; // off in a UI-test run
    };

    explicit Keychain(Options options);
    ~Keychain();
    Keychain(const Keychain&) = delete;
    Keychain& operator=(const Keychain&) = delete;

    // The process's store: the secret service named after the bundle
    // identifier, falling back to the key file in directory().
    static Keychain& shared();
    static void resetForTests();
    static Options liveOptions();

    // The application's support folder (the UI-test storage root in a UI-test
    // run), computed once; the recording archive lives in it too.
    static QString directory();
    static inline const QString fileName = QStringLiteral("keys.json");
    static inline const QString secretServiceName = QStringLiteral("com.vek.vorlentic.api-keys");

    // Keeps only U+0021..U+007E: pasted spaces, tabs and line breaks anywhere,
    // control characters and non-ASCII characters are dropped.
    static QString sanitize(const QString& value);
    // The accounts the product uses.
    static const QStringList& knownAccounts();
    // The environment variable consulted for an account, if any.
    static std::optional<QString> environmentVariable(const QString& account);

    // The stored key, exactly as stored; absent when there is none.
    std::optional<QString> get(const QString& account);
    // Cleans the value and stores it (an empty result removes the account).
    // True only once the key is really stored. A value holding control
    // characters other than pasted white space is refused.
    bool set(const QString& account, const QString& value);
    // The key a client uses: the stored key, else (outside UI-test runs) the
    // provider's environment variable, unchanged, when set and not empty.
    std::optional<QString> apiKey(const QString& account);
    // Whether apiKey() would give a key, when that is known without waiting
    // for the store (its answer is cached, or the environment holds a key);
    // nothing while the store still has to be asked.
    std::optional<bool> apiKeyKnown(const QString& account) const;

    QFuture<std::optional<QString>> getAsync(const QString& account);
    QFuture<bool> setAsync(const QString& account, const QString& value);
    QFuture<std::optional<QString>> apiKeyAsync(const QString& account);
    // Warms the cache so later reads on the main thread need not wait.
    void preload(const QStringList& accounts);

    QString keyFilePath() const;

private:
    enum class Backend { unknown, secretStore, fileOnly };
    struct Lookup {
        std::optional<QString> key;
        bool definitive = true; // false after a refusal: ask again next time
    };

    std::optional<std::optional<QString>> cached(const QString& account) const;
    void remember(const QString& account, const std::optional<QString>& key);
    template <typename T, typename Work>
    T onQueue(Work&& work);

    // The rest runs on the queue only.
    std::optional<QString> lookup(const QString& account);
    Lookup readFromStores(const QString& account);
    bool store(const QString& account, const QString& value);
    bool storeInFile(const QString& account, const QString& key);
    void dropFromFile(const QString& account);
    void markSecretStoreUnavailable(const QString& detail);
    void loadFile();
    bool persistFile(const QHash<QString, QString>& keys);
    std::optional<QString> fromEnvironment(const QString& account) const;

    Options m_options;
    mutable QMutex m_mutex; // guards m_cache
    QHash<QString, std::optional<QString>> m_cache; // looked-up accounts
    Backend m_backend = Backend::unknown;
    bool m_fileLoaded = false;
    bool m_fileNeedsSetAside = false; // unreadable or not an object: keep it, don't overwrite it
    QHash<QString, QString> m_fileKeys;
    std::unique_ptr<SerialQueue> m_queue; // last: drained first on destruction
};
