#include "account/TalvenoraCredentialStore.h"
#include "account/TalvenoraCredentialsError.h"
#include "product/HostedServiceError.h"

#include "core/error/CancellationError.h"
#include "core/store/InMemorySecretStore.h"
#include "core/store/QtKeychainSecretStore.h"
#include "support/EventLoopPump.h"
#include "support/TaskProbe.h"
#include "support/TestSecretService.h"

#include <QUuid>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
const TalvenoraCredentials ada{u"a.b.c"_s, u"refresh-ada"_s, u"ada@example.com"_s};
const TalvenoraCredentials bob{u"d.e.f"_s, u"refresh-bob"_s, u"bob@example.com"_s};
const QString storeErrorText = u"Your Talvenora session could not be saved securely. Try signing in again."_s;

template <typename F>
void expectStoreError(F&& call)
{
    try {
        call();
        ADD_FAILURE() << "no error";
    } catch (const HostedServiceError& error) {
        EXPECT_EQ(error.kind(), HostedServiceError::Kind::unavailable);
        EXPECT_EQ(error.userText(), storeErrorText);
    }
}
}

TEST(TalvenoraCredentialStoreTest, SavesReplacesAndDeletesTheOneItem)
{
    auto secrets = std::make_shared<InMemorySecretStore>();
    TalvenoraCredentialStore store(secrets);
    EXPECT_EQ(store.read(), std::nullopt);
    store.save(std::nullopt); // deleting nothing is fine

    store.save(ada);
    store.save(bob);
    EXPECT_EQ(store.read(), bob);
    EXPECT_EQ(secrets->entries().keys(), QStringList{u"device-session"_s});

    store.save(std::nullopt);
    EXPECT_EQ(store.read(), std::nullopt);
    EXPECT_TRUE(secrets->entries().isEmpty());
}

TEST(TalvenoraCredentialStoreTest, FailuresOfTheSecretServiceAreTheStoreErrorAndKeepTheItem)
{
    for (const auto status : {SecretStore::Status::unavailable, SecretStore::Status::failed}) {
        auto secrets = std::make_shared<InMemorySecretStore>();
        TalvenoraCredentialStore store(secrets);
        store.save(ada);
        secrets->setFailure(status);
        expectStoreError([&] { store.read(); });
        expectStoreError([&] { store.save(bob); });
        expectStoreError([&] { store.save(std::nullopt); });
        secrets->setFailure(std::nullopt);
        EXPECT_EQ(store.read(), ada);
    }

    // Content that is not the stored form is its own error, not the store's.
    auto secrets = std::make_shared<InMemorySecretStore>();
    secrets->write(u"device-session"_s, u"{\"jwt\":1}"_s);
    TalvenoraCredentialStore store(secrets);
    EXPECT_THROW(store.read(), TalvenoraCredentialsError);
}

TEST(TalvenoraCredentialStoreTest, AUIPreviewNeverReadsOrWritesTheItem)
{
    auto secrets = std::make_shared<InMemorySecretStore>();
    secrets->write(u"device-session"_s, QString::fromUtf8(ada.encoded()));
    TalvenoraCredentialStore store(secrets, true);
    EXPECT_EQ(store.read(), std::nullopt);
    expectStoreError([&] { store.save(bob); });
    expectStoreError([&] { store.save(std::nullopt); });
    EXPECT_EQ(secrets->entries().value(u"device-session"_s), QString::fromUtf8(ada.encoded()));
}

TEST(TalvenoraCredentialStoreTest, AResetDeletesTheItemAndClosesTheStoreForGood)
{
    auto secrets = std::make_shared<InMemorySecretStore>();
    TalvenoraCredentialStore store(secrets);
    store.save(ada);
    store.reset();
    EXPECT_EQ(store.read(), std::nullopt);
    EXPECT_THROW(store.save(bob), CancellationError);
    auto probe = ::probe(store.saveAsync(bob));
    ASSERT_TRUE(pumpUntil([&] { return probe->done; }));
    EXPECT_TRUE(probe->failedWith<CancellationError>());
    EXPECT_TRUE(secrets->entries().isEmpty());

    // A reset with its own action runs it instead of the delete.
    TalvenoraCredentialStore other(std::make_shared<InMemorySecretStore>());
    bool cleared = false;
    other.reset([&] { cleared = true; });
    EXPECT_TRUE(cleared);
    EXPECT_THROW(other.save(ada), CancellationError);
}

TEST(TalvenoraCredentialStoreTest, TheAsyncFormsAnswerOnTheCallersThread)
{
    TalvenoraCredentialStore store(std::make_shared<InMemorySecretStore>());
    auto saved = ::probe(store.saveAsync(ada));
    ASSERT_TRUE(pumpUntil([&] { return saved->done; }));
    ASSERT_FALSE(saved->error);
    auto read = ::probe(store.readAsync());
    ASSERT_TRUE(pumpUntil([&] { return read->done; }));
    ASSERT_FALSE(read->error);
    EXPECT_EQ(*read->value, ada);
}

// The real desktop secret service: the private gnome-keyring-daemon of scripts/test.
TEST(TalvenoraCredentialStoreTest, KeepsTheSignInInTheRealSecretServiceApartPerBuild)
{
    REQUIRE_TEST_SECRET_SERVICE();
    // Each run gets names of its own, so a repeated run starts empty.
    const QString run = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString production = TalvenoraCredentialStore::serviceName(false) + u'.' + run;
    const QString development = TalvenoraCredentialStore::serviceName(true) + u'.' + run;

    TalvenoraCredentialStore store(std::make_shared<QtKeychainSecretStore>(production));
    TalvenoraCredentialStore preview(std::make_shared<QtKeychainSecretStore>(development));
    EXPECT_EQ(store.read(), std::nullopt);
    store.save(ada);
    store.save(bob);
    EXPECT_EQ(store.read(), bob);
    EXPECT_EQ(preview.read(), std::nullopt);
    preview.save(ada);

    // A second client of the service sees the same item: it is really stored there.
    TalvenoraCredentialStore again(std::make_shared<QtKeychainSecretStore>(production));
    EXPECT_EQ(again.read(), bob);
    EXPECT_EQ(preview.read(), ada);

    store.reset();
    EXPECT_EQ(again.read(), std::nullopt);
    EXPECT_THROW(store.save(ada), CancellationError);
    EXPECT_EQ(again.read(), std::nullopt);
    preview.save(std::nullopt);
    EXPECT_EQ(preview.read(), std::nullopt);
}

TEST(TalvenoraCredentialStoreTest, ServiceNamesOfTheTwoBuilds)
{
    EXPECT_EQ(TalvenoraCredentialStore::serviceName(false), u"com.vek.vorlentic.account"_s);
    EXPECT_EQ(TalvenoraCredentialStore::serviceName(true), u"com.vek.vorlentic.account.preview"_s);
}
