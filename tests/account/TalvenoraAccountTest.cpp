#include "AccountSessionFixture.h"

#include "account/TalvenoraAccount.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using Response = FakeAccountService::Response;

class TalvenoraAccountTest : public AccountSessionFixture {
protected:
    TalvenoraSession session{options()};
    std::unique_ptr<TalvenoraAccount> makeAccount()
    {
        return std::make_unique<TalvenoraAccount>(
            TalvenoraAccount::Options{[this] { return store.readAsync(); }, &session});
    }
};

TEST_F(TalvenoraAccountTest, PublishesTheStoredAccountAtLaunchWithoutTheNetwork)
{
    signedIn();
    auto account = makeAccount();
    QSignalSpy changes(account.get(), &TalvenoraAccount::emailChanged);
    ASSERT_TRUE(pumpUntil([&] { return account->signedIn(); }));
    EXPECT_EQ(account->email(), u"ada@example.com"_s);
    // Published once (possibly already while the account was made).
    EXPECT_LE(changes.count(), 1);
    EXPECT_TRUE(service.requests().isEmpty());

    // An unreadable store reads as signed out.
    secrets->setFailure(SecretStore::Status::failed);
    auto unreadable = makeAccount();
    // Reads the store after the launch's own read.
    EXPECT_FALSE(*finished(unreadable->hasSignIn())->value);
    ASSERT_TRUE(drainMainQueue());
    EXPECT_EQ(unreadable->email(), QString());
}

TEST_F(TalvenoraAccountTest, HasSignInFindsASignInStoredLater)
{
    auto account = makeAccount();
    EXPECT_FALSE(*finished(account->hasSignIn())->value);
    signedIn();
    QSignalSpy signedInChanges(account.get(), &TalvenoraAccount::signedInChanged);
    EXPECT_TRUE(*finished(account->hasSignIn())->value);
    EXPECT_EQ(account->email(), u"ada@example.com"_s);
    EXPECT_EQ(signedInChanges.count(), 1);
}

TEST_F(TalvenoraAccountTest, SignOutPublishesOnlyWhatSucceeded)
{
    signedIn();
    auto account = makeAccount();
    ASSERT_TRUE(pumpUntil([&] { return account->signedIn(); }));
    service.route("quive/logout", Response::json(503, {}));
    EXPECT_TRUE(finished(account->signOut())->error);
    EXPECT_EQ(account->email(), u"ada@example.com"_s);

    service.route("quive/logout", Response::json(200, {}));
    ASSERT_FALSE(finished(account->signOut())->error);
    EXPECT_EQ(account->email(), QString());
}

TEST_F(TalvenoraAccountTest, AnExpiredSignInReachesObserversAsAnEmptyEmail)
{
    signedIn();
    auto account = makeAccount();
    ASSERT_TRUE(pumpUntil([&] { return account->signedIn(); }));
    account->refreshExpiredIdentity();
    // A later read of the store ends after the refresh's own.
    EXPECT_TRUE(*finished(account->hasSignIn())->value);
    ASSERT_TRUE(drainMainQueue());
    EXPECT_TRUE(account->signedIn()); // still stored: nothing changes

    store.save(std::nullopt);
    account->refreshExpiredIdentity();
    EXPECT_TRUE(pumpUntil([&] { return !account->signedIn(); }));
}

TEST(SignInRequestsTest, ARequestIsConsumedOnceWithinItsLifetime)
{
    const QDateTime t = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    SignInRequests requests;
    QSignalSpy requested(&requests, &SignInRequests::requested);
    EXPECT_FALSE(requests.consume(t));

    const struct {
        qint64 ageMs;
        bool consumed;
    } cases[] = {{0, true}, {14'900, true}, {15'000, false}, {60'000, false}, {-1, false}};
    for (const auto& c : cases) {
        requests.request(t);
        EXPECT_EQ(requests.consume(t.addMSecs(c.ageMs)), c.consumed) << c.ageMs;
        EXPECT_FALSE(requests.consume(t.addMSecs(c.ageMs))) << c.ageMs;
    }
    EXPECT_EQ(requested.count(), 5);

    // A newer request moves the time forward.
    requests.request(t);
    requests.request(t.addSecs(10));
    EXPECT_TRUE(requests.consume(t.addSecs(20)));
}
