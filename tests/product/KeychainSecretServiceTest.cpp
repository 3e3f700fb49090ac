// The API-key store against the real desktop secret service: the private
// gnome-keyring-daemon that scripts/test starts.
#include "product/Keychain.h"

#include "core/store/QtKeychainSecretStore.h"
#include "support/TestSecretService.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <future>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
template <typename Work>
auto offMain(Work work)
{
    return std::async(std::launch::async, work).get();
}
}

TEST(KeychainSecretServiceTest, KeysLiveInTheSecretServiceAndNeverInTheFile)
{
    REQUIRE_TEST_SECRET_SERVICE();
    QTemporaryDir folder;
    // A service name of this run's own, so a repeated run starts empty.
    const QString service = Keychain::secretServiceName + u'.' + QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto options = [&] {
        return Keychain::Options{folder.path(), false, std::make_shared<QtKeychainSecretStore>(service), false};
    };

    {
        Keychain keys(options());
        EXPECT_EQ(offMain([&] { return keys.get(u"openai"_s); }), std::nullopt);
        EXPECT_TRUE(offMain([&] { return keys.set(u"openai"_s, u" sk-test-123\n"_s); }));
        EXPECT_EQ(offMain([&] { return keys.get(u"openai"_s); }), u"sk-test-123"_s);
    }
    EXPECT_FALSE(QFile::exists(folder.path() + u'/' + Keychain::fileName));

    // A fresh store (no cache) and the service itself both see the key.
    Keychain again(options());
    EXPECT_EQ(offMain([&] { return again.get(u"openai"_s); }), u"sk-test-123"_s);
    const auto direct = offMain([&] { return QtKeychainSecretStore(service).read(u"openai"_s); });
    EXPECT_EQ(direct.status, SecretStore::Status::ok);
    EXPECT_EQ(direct.value, u"sk-test-123"_s);

    EXPECT_TRUE(offMain([&] { return again.set(u"openai"_s, QString()); }));
    EXPECT_EQ(offMain([&] { return QtKeychainSecretStore(service).read(u"openai"_s); }).status,
              SecretStore::Status::notFound);
}
