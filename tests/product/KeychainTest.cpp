#include "product/Keychain.h"
#include "core/io/ProcessContext.h"
#include "core/log/Log.h"
#include "core/store/InMemorySecretStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Keeps this executable's log lines out of the user's real log, unless
// another test already chose a folder.
class KeychainLogFolder : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("VORLENTIC_LOG_DIR"))
            qputenv("VORLENTIC_LOG_DIR", (m_dir.path() + QStringLiteral("/logs")).toUtf8());
    }

private:
    QTemporaryDir m_dir;
};
const auto* const logFolder = ::testing::AddGlobalTestEnvironment(new KeychainLogFolder);

mode_t modeOf(const QString& path)
{
    struct stat info { };
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << qPrintable(path);
    return info.st_mode & 0777;
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The blocking forms are meant for worker threads, as in the application.
template <typename Work>
auto offMain(Work work)
{
    return std::async(std::launch::async, work).get();
}

class KeychainTest : public ::testing::Test {
protected:
    // "support" does not exist yet, so the store must create it (and "a").
    QString folder() const { return m_root.path() + QStringLiteral("/a/support"); }
    QString keyFile() const { return folder() + QStringLiteral("/keys.json"); }

    std::unique_ptr<Keychain> fileStore(bool environmentFallback = true)
    {
        return std::make_unique<Keychain>(Keychain::Options{folder(), false, nullptr, environmentFallback});
    }
    std::unique_ptr<Keychain> secretStore()
    {
        return std::make_unique<Keychain>(Keychain::Options{folder(), false, m_secrets, true});
    }

    static std::optional<QString> get(Keychain& k, const QString& account)
    {
        return offMain([&] { return k.get(account); });
    }
    static bool set(Keychain& k, const QString& account, const QString& value)
    {
        return offMain([&] { return k.set(account, value); });
    }
    static std::optional<QString> apiKey(Keychain& k, const QString& account)
    {
        return offMain([&] { return k.apiKey(account); });
    }

    QTemporaryDir m_root;
    std::shared_ptr<InMemorySecretStore> m_secrets = std::make_shared<InMemorySecretStore>();
};

// Sets environment variables for one test and puts the old ones back.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const QHash<QString, QString>& values)
        : m_arguments(ProcessContext::arguments())
        , m_environment(ProcessContext::environment())
    {
        auto environment = m_environment;
        for (const char* name : {"OPENAI_API_KEY", "ANTHROPIC_API_KEY", "ASSEMBLYAI_API_KEY"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(values);
        ProcessContext::setForTests(m_arguments, environment);
    }
    ~ScopedEnvironment() { ProcessContext::setForTests(m_arguments, m_environment); }

private:
    QStringList m_arguments;
    QHash<QString, QString> m_environment;
};

}

TEST(KeychainSanitize, KeepsOnlyPrintableAsciiWithoutSpace)
{
    EXPECT_EQ(Keychain::sanitize(QStringLiteral("  sk-ab c\nd\t ")), QStringLiteral("sk-abcd"));
    EXPECT_EQ(Keychain::sanitize(QStringLiteral("sk-ключ42")), QStringLiteral("sk-42"));
    EXPECT_EQ(Keychain::sanitize(QStringLiteral("a/b~!\"\x7f")), QStringLiteral("a/b~!\""));
    EXPECT_EQ(Keychain::sanitize(QStringLiteral("日本")), QString());
}

TEST_F(KeychainTest, SecretStoreHoldsKeysAndNoFileIsWritten)
{
    auto keys = secretStore();
    EXPECT_TRUE(set(*keys, u"openai"_s, QStringLiteral("  sk-one \n two ")));
    EXPECT_EQ(m_secrets->entries().value(u"openai"_s), QStringLiteral("sk-onetwo"));
    EXPECT_EQ(get(*keys, u"openai"_s), QStringLiteral("sk-onetwo"));
    EXPECT_FALSE(QFileInfo::exists(folder()));

    // A fresh store (the next start) reads the secret service, not a cache.
    auto next = secretStore();
    EXPECT_EQ(get(*next, u"openai"_s), QStringLiteral("sk-onetwo"));

    EXPECT_TRUE(set(*next, u"openai"_s, QStringLiteral(" \n ")));
    EXPECT_FALSE(m_secrets->entries().contains(u"openai"_s));
    EXPECT_EQ(get(*next, u"openai"_s), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(folder()));
}

TEST_F(KeychainTest, RefusingSecretStoreFailsTheSaveWithoutWritingInClear)
{
    auto keys = secretStore();
    ASSERT_TRUE(set(*keys, u"openai"_s, u"sk-old"_s));
    m_secrets->setFailure(SecretStore::Status::failed);
    EXPECT_FALSE(set(*keys, u"openai"_s, u"sk-new"_s));
    EXPECT_EQ(get(*keys, u"openai"_s), QStringLiteral("sk-old"));
    EXPECT_FALSE(QFileInfo::exists(keyFile()));
}

TEST_F(KeychainTest, WithoutSecretServiceKeysGoToAPrivateFile)
{
    m_secrets->setFailure(SecretStore::Status::unavailable);
    auto keys = secretStore();
    EXPECT_TRUE(set(*keys, u"openai"_s, u"sk-o/1"_s));
    EXPECT_TRUE(set(*keys, u"anthropic"_s, u"sk-a"_s));
    const int callsAfterFallback = m_secrets->callCount();

    EXPECT_EQ(contentOf(keyFile()), QByteArray(R"({"anthropic":"sk-a","openai":"sk-o\/1"})"));
    EXPECT_EQ(modeOf(keyFile()), mode_t(0600));
    EXPECT_EQ(modeOf(folder()), mode_t(0700));
    EXPECT_EQ(modeOf(m_root.path() + u"/a"_s), mode_t(0700));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{u"keys.json"_s});

    EXPECT_EQ(get(*keys, u"openai"_s), QStringLiteral("sk-o/1"));
    EXPECT_EQ(m_secrets->callCount(), callsAfterFallback) << "the unavailable service is not asked again";

    // Removing an account that has no key still rewrites the file.
    QFile::remove(keyFile());
    EXPECT_TRUE(set(*keys, u"assemblyai"_s, u""_s));
    EXPECT_EQ(contentOf(keyFile()), QByteArray(R"({"anthropic":"sk-a","openai":"sk-o\/1"})"));

    auto next = fileStore();
    EXPECT_EQ(get(*next, u"anthropic"_s), QStringLiteral("sk-a"));
}

TEST_F(KeychainTest, KeyLeftInFileIsFoundThenMovedIntoTheSecretStore)
{
    writeFile(keyFile(), R"({"openai":"sk-file","anthropic":"sk-keep"})");
    auto keys = secretStore();
    EXPECT_EQ(get(*keys, u"openai"_s), QStringLiteral("sk-file"));
    EXPECT_TRUE(set(*keys, u"openai"_s, u"sk-vault"_s));
    EXPECT_EQ(m_secrets->entries().value(u"openai"_s), QStringLiteral("sk-vault"));
    EXPECT_EQ(contentOf(keyFile()), QByteArray(R"({"anthropic":"sk-keep"})"));
}

TEST_F(KeychainTest, ControlCharactersAreRefusedAndTheOldKeyStays)
{
    auto keys = fileStore();
    ASSERT_TRUE(set(*keys, u"openai"_s, u"sk-good"_s));
    for (const QString& bad :
         {QStringLiteral("sk-\x01"
                         "bad"),
          QStringLiteral("sk-bad\x1b[0m"), QStringLiteral("sk\x7f"), QString::fromUtf16(u"sk-\u0085bad")}) {
        EXPECT_FALSE(set(*keys, u"openai"_s, bad));
    }
    EXPECT_EQ(get(*keys, u"openai"_s), QStringLiteral("sk-good"));
    EXPECT_EQ(get(*fileStore(), u"openai"_s), QStringLiteral("sk-good"));
    // Pasted white space is not refused, only dropped.
    EXPECT_TRUE(set(*keys, u"openai"_s, QStringLiteral("\tsk-new\r\n")));
    EXPECT_EQ(get(*keys, u"openai"_s), QStringLiteral("sk-new"));
    // Non-ASCII letters are dropped; nothing but them removes the account.
    EXPECT_TRUE(set(*keys, u"openai"_s, QStringLiteral("sk-ä1")));
    EXPECT_EQ(get(*keys, u"openai"_s), QStringLiteral("sk-1"));
    EXPECT_TRUE(set(*keys, u"openai"_s, QStringLiteral("ключ")));
    EXPECT_EQ(get(*keys, u"openai"_s), std::nullopt);
}

TEST_F(KeychainTest, MalformedMemberIsSkippedAndTheOtherKeysSurvive)
{
    writeFile(keyFile(), "{\"openai\":\"sk-o\",\"anthropic\":5,\"assemblyai\":\"sk-\\u0007x\",\"orvalis\":\"sk-r\"}");
    auto keys = fileStore();
    EXPECT_EQ(get(*keys, u"openai"_s), QStringLiteral("sk-o"));
    EXPECT_EQ(get(*keys, u"anthropic"_s), std::nullopt);
    EXPECT_EQ(get(*keys, u"assemblyai"_s), std::nullopt);
    EXPECT_TRUE(set(*keys, u"anthropic"_s, u"sk-a"_s));
    EXPECT_EQ(contentOf(keyFile()), QByteArray(R"({"anthropic":"sk-a","openai":"sk-o","orvalis":"sk-r"})"));
}

TEST_F(KeychainTest, UnreadableFileIsIgnoredThenKeptAsideNotOverwritten)
{
    const QByteArray garbage = "{\"openai\": \"sk-almost\"";
    const QByteArray oversized = "{\"openai\":\"" + QByteArray(100 * 1024, 'k') + "\"}";
    for (const QByteArray& bytes : {garbage, oversized, QByteArray("[\"sk-a\"]")}) {
        QDir(folder()).removeRecursively();
        writeFile(keyFile(), bytes);
        auto keys = fileStore();
        EXPECT_EQ(get(*keys, u"openai"_s), std::nullopt);
        ASSERT_TRUE(set(*keys, u"anthropic"_s, u"sk-a"_s));
        EXPECT_EQ(contentOf(keyFile()), QByteArray(R"({"anthropic":"sk-a"})"));
        const auto aside = QDir(folder()).entryList({u"keys.json.malformed-*"_s}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(contentOf(folder() + u"/"_s + aside.first()), bytes);
    }
}

TEST_F(KeychainTest, FailedWriteReportsFailureAndKeepsTheOldKeys)
{
    auto keys = fileStore();
    ASSERT_TRUE(set(*keys, u"openai"_s, u"sk-old"_s));
    ASSERT_TRUE(QFile::remove(keyFile()));
    ASSERT_TRUE(QDir(folder()).removeRecursively());
    writeFile(folder(), "a file where the folder should be");
    EXPECT_FALSE(set(*keys, u"openai"_s, u"sk-new"_s));
    EXPECT_EQ(get(*keys, u"openai"_s), QStringLiteral("sk-old"));
}

TEST_F(KeychainTest, FileChangedByHandAfterFirstReadIsNotSeen)
{
    writeFile(keyFile(), R"({"openai":"sk-1"})");
    auto keys = fileStore();
    EXPECT_EQ(get(*keys, u"openai"_s), QStringLiteral("sk-1"));
    writeFile(keyFile(), R"({"openai":"sk-2","anthropic":"sk-3"})");
    EXPECT_EQ(get(*keys, u"openai"_s), QStringLiteral("sk-1"));
    EXPECT_EQ(get(*keys, u"anthropic"_s), std::nullopt);
}

TEST_F(KeychainTest, EnvironmentFallbacks)
{
    ScopedEnvironment environment({{u"OPENAI_API_KEY"_s, u" sk-env with spaces "_s},
                                   {u"ANTHROPIC_API_KEY"_s, u""_s},
                                   {u"ASSEMBLYAI_API_KEY"_s, u"sk-aa\r\nInjected: 1"_s},
                                   {u"ORVALIS_API_KEY"_s, u"sk-never"_s}});
    auto keys = fileStore();
    EXPECT_EQ(apiKey(*keys, u"openai"_s), QStringLiteral(" sk-env with spaces "));
    EXPECT_EQ(apiKey(*keys, u"anthropic"_s), std::nullopt) << "an empty variable counts as unset";
    EXPECT_EQ(apiKey(*keys, u"assemblyai"_s), std::nullopt) << "a header value with line breaks is refused";
    EXPECT_EQ(apiKey(*keys, u"orvalis"_s), std::nullopt);
    EXPECT_EQ(keys->apiKeyAsync(u"openai"_s).result(), QStringLiteral(" sk-env with spaces "));

    ASSERT_TRUE(set(*keys, u"openai"_s, u"sk-stored"_s));
    EXPECT_EQ(apiKey(*keys, u"openai"_s), QStringLiteral("sk-stored")) << "a stored key wins";

    // A UI-test run never reads the user's keys from the environment.
    auto uiTest = std::make_unique<Keychain>(Keychain::Options{m_root.path() + u"/ui"_s, true, nullptr, false});
    EXPECT_EQ(apiKey(*uiTest, u"openai"_s), std::nullopt);
    EXPECT_TRUE(set(*uiTest, u"openai"_s, u"sk-ui"_s));
    EXPECT_EQ(modeOf(m_root.path() + u"/ui"_s), mode_t(0700));
}

TEST_F(KeychainTest, UITestRootOpenToOthersIsRefused)
{
    const QString root = m_root.path() + u"/shared-root"_s;
    QDir().mkpath(root);
    ::chmod(QFile::encodeName(root).constData(), 0777);
    Keychain keys(Keychain::Options{root, true, nullptr, false});
    EXPECT_FALSE(set(keys, u"openai"_s, u"sk-x"_s));
    EXPECT_FALSE(QFileInfo::exists(root + u"/keys.json"_s));
}

TEST_F(KeychainTest, AsyncFormsAndPreloadFillTheCache)
{
    auto keys = secretStore();
    EXPECT_TRUE(keys->setAsync(u"openai"_s, u"sk-x"_s).result());
    EXPECT_EQ(keys->getAsync(u"openai"_s).result(), QStringLiteral("sk-x"));

    auto other = secretStore();
    other->preload({u"openai"_s, u"anthropic"_s});
    EXPECT_EQ(other->getAsync(u"anthropic"_s).result(), std::nullopt);
    const int calls = m_secrets->callCount();
    EXPECT_EQ(other->get(u"openai"_s), QStringLiteral("sk-x"));
    EXPECT_EQ(other->get(u"anthropic"_s), std::nullopt);
    EXPECT_EQ(m_secrets->callCount(), calls) << "answered from the cache";
}

TEST_F(KeychainTest, KeysNeverReachTheLog)
{
    const QString secret = QStringLiteral("sk-secret-4242");
    m_secrets->setFailure(SecretStore::Status::unavailable);
    auto keys = secretStore();
    ASSERT_TRUE(set(*keys, u"openai"_s, secret));
    writeFile(folder() + u"/keys.json"_s, "{\"sk-secret-4242\":\"sk-secret-4242\",\"x\":1}");
    auto reread = fileStore();
    EXPECT_EQ(get(*reread, u"openai"_s), std::nullopt);
    EXPECT_FALSE(set(*reread, u"openai"_s, secret + u"\x01"_s));
    Log::flush();
    const QByteArray log = contentOf(Log::filePath());
    EXPECT_FALSE(log.isEmpty());
    EXPECT_FALSE(log.contains("sk-secret-4242"));
}
