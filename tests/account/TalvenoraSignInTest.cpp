#include "AccountSessionFixture.h"

#include "account/SignInBrowser.h"
#include "account/TalvenoraAccount.h"

#include "core/error/CancellationError.h"
#include "product/SharedProductDefaults.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

using namespace Qt::StringLiterals;
using Kind = HostedServiceError::Kind;
using Response = FakeAccountService::Response;

namespace {
const QString userCode = u"0123456789ABCDEF"_s;
// The service issues codes of 43 URL-safe characters.
const QString authorizationCode = u"AuthCode1-"_s + QString(33, u'c');
const QString pageFor(const QString& code)
{
    return SharedProduct::Defaults::talvenoraAccountLogin + u"?code="_s + code;
}
} // namespace

class TalvenoraSignInTest : public AccountSessionFixture {
protected:
    void SetUp() override
    {
        service.route("quive/device/start", [this](const FakeAccountService::Request& request) {
            const QJsonObject body = request.json();
            redirect = body.value("redirect_uri"_L1).toString();
            state = body.value("state"_L1).toString();
            challenge = body.value("code_challenge"_L1).toString();
            return startAnswer;
        });
        service.route("quive/device/token", [this](const FakeAccountService::Request& request) {
            const QJsonObject body = request.json();
            const QByteArray digest = QCryptographicHash::hash(body.value("code_verifier"_L1).toString().toUtf8(),
                                                               QCryptographicHash::Sha256);
            const bool proven
                = QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals))
                    == challenge
                && body.value("authorization_code"_L1).toString() == authorizationCode
                && body.value("redirect_uri"_L1).toString() == redirect
                && body.value("device_code"_L1).toString() == u"device-1"_s;
            return proven ? tokenAnswer : Response::json(400, {{"error"_L1, u"invalid_grant"_s}});
        });
        // The browser stand-in follows the sign-in page: the service shows it
        // the pending sign-in, and it calls the loopback return.
        SignInBrowser::resetForTests([this](const QUrl& page) {
            opened.append(page);
            if (!approve)
                return true;
            QUrl target(redirect);
            QUrlQuery query;
            query.addQueryItem(u"code"_s, authorizationCode);
            query.addQueryItem(u"state"_s, state);
            target.setQuery(query);
            auto* reply = browser.get(QNetworkRequest(target));
            QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] {
                returnStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                reply->deleteLater();
            });
            return true;
        });
    }

    static void openPage(const QUrl& page, const QString& code) { SignInBrowser::open(page, code); }

    TalvenoraSession session{options()};
    QNetworkAccessManager browser;
    bool approve = true;
    QList<QUrl> opened;
    int returnStatus = 0;
    QString redirect, state, challenge;
    Response startAnswer = Response::json(200,
                                          {{"device_code"_L1, u"device-1"_s},
                                           {"user_code"_L1, userCode},
                                           {"verification_uri_complete"_L1, pageFor(userCode)},
                                           {"expires_in"_L1, 600}});
    Response tokenAnswer = Response::json(200,
                                          {{"jwt_token"_L1, AccountTest::jwtExpiringAt(now() + 3600)},
                                           {"refresh_token"_L1, u"refresh-new"_s},
                                           {"email"_L1, u"ada@example.com"_s}});
};

TEST_F(TalvenoraSignInTest, TheWholeDeviceSignInWithTheProofKeyEndToEnd)
{
    TalvenoraAccount account({[this] { return store.readAsync(); }, &session});
    auto signIn = finished(account.signIn(&TalvenoraSignInTest::openPage));
    ASSERT_FALSE(signIn->error);
    EXPECT_EQ(account.email(), u"ada@example.com"_s);
    // The browser reads the listener's answer on its own thread: the sign-in
    // may end before the page has reached it.
    ASSERT_TRUE(pumpUntil([&] { return returnStatus != 0; }));
    EXPECT_EQ(returnStatus, 200);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0), QUrl(pageFor(userCode)));
    EXPECT_TRUE(redirect.startsWith(u"http://127.0.0.1:"_s) && redirect.endsWith(u"/quive/callback"_s));
    EXPECT_EQ(state.size(), 43);
    EXPECT_EQ(challenge.size(), 43);
    EXPECT_EQ(stored()->refresh, u"refresh-new"_s);
    EXPECT_EQ(stored()->email, u"ada@example.com"_s);

    // The listener is gone with the flow: its port no longer answers.
    QNetworkReply* late = browser.get(QNetworkRequest(QUrl(redirect + u"?code=x&state="_s + state)));
    ASSERT_TRUE(pumpUntil([&] { return late->isFinished(); }));
    EXPECT_NE(late->error(), QNetworkReply::NoError);
    delete late;
}

TEST_F(TalvenoraSignInTest, AMalformedStartIsRefusedBeforeTheBrowserOpens)
{
    const QJsonObject good = QJsonDocument::fromJson(startAnswer.body).object();
    const struct {
        const char* what;
        const char* member;
        QJsonValue value;
    } cases[] = {
        {"lower-case code", "user_code", u"0123456789abcdef"_s},
        {"15 digits", "user_code", u"0123456789ABCDE"_s},
        {"17 digits", "user_code", u"0123456789ABCDEF0"_s},
        {"no lifetime", "expires_in", 0},
        {"too long a lifetime", "expires_in", 601},
        {"lifetime as text", "expires_in", u"600"_s},
        {"another host", "verification_uri_complete", u"https://evil.example/quive/sign-in?code="_s + userCode},
        {"another code", "verification_uri_complete", pageFor(u"FEDCBA9876543210"_s)},
        {"extra parameter", "verification_uri_complete", pageFor(userCode) + u"&next=x"_s},
        {"device code missing", "device_code", QJsonValue()},
    };
    for (const auto& c : cases) {
        QJsonObject answer = good;
        if (c.value.isNull())
            answer.remove(QLatin1String(c.member));
        else
            answer.insert(QLatin1String(c.member), c.value);
        startAnswer = Response::json(200, answer);
        auto signIn = finished(session.signIn(&TalvenoraSignInTest::openPage));
        expectHostedError(signIn->error, Kind::unavailable, u"Talvenora sign-in is unavailable. Try again."_s);
        EXPECT_TRUE(opened.isEmpty()) << c.what;
    }
    for (const int lifetime : {1, 600}) {
        QJsonObject answer = good;
        answer.insert("expires_in"_L1, lifetime);
        startAnswer = Response::json(200, answer);
        EXPECT_FALSE(finished(session.signIn(&TalvenoraSignInTest::openPage))->error) << lifetime;
    }
    EXPECT_EQ(service.count("quive/device/token"), 2);
}

TEST_F(TalvenoraSignInTest, AnIncompleteTokenAnswerStoresNothing)
{
    tokenAnswer
        = Response::json(200, {{"jwt_token"_L1, u"a.b.c"_s}, {"refresh_token"_L1, u"r"_s}, {"email"_L1, u""_s}});
    auto signIn = finished(session.signIn(&TalvenoraSignInTest::openPage));
    expectHostedError(signIn->error, Kind::unavailable, u"This sign-in expired. Start again from Quive."_s);
    EXPECT_EQ(stored(), std::nullopt);
}

TEST_F(TalvenoraSignInTest, AnUnansweredSignInEndsAfterItsLifetime)
{
    approve = false;
    QJsonObject answer = QJsonDocument::fromJson(startAnswer.body).object();
    answer.insert("expires_in"_L1, 300);
    startAnswer = Response::json(200, answer);
    auto signIn = probe(session.signIn(&TalvenoraSignInTest::openPage));
    ASSERT_TRUE(pumpUntil([&] { return opened.size() == 1; }));
    clock.advance(std::chrono::seconds(299));
    ASSERT_TRUE(drainMainQueue());
    EXPECT_FALSE(signIn->done);
    clock.advance(std::chrono::seconds(1));
    ASSERT_TRUE(pumpUntil([&] { return signIn->done; }));
    EXPECT_TRUE(signIn->failedWith<CancellationError>());
    EXPECT_EQ(service.count("quive/device/token"), 0);
    EXPECT_EQ(stored(), std::nullopt);
}

TEST_F(TalvenoraSignInTest, OnlyTheLatestSignInStores)
{
    approve = false;
    auto first = probe(session.signIn(&TalvenoraSignInTest::openPage));
    ASSERT_TRUE(pumpUntil([&] { return opened.size() == 1; }));
    const QString firstRedirect = redirect, firstState = state;
    auto second = probe(session.signIn(&TalvenoraSignInTest::openPage));
    ASSERT_TRUE(pumpUntil([&] { return opened.size() == 2; }));

    // The first browser tab still returns: its exchange is refused to store.
    auto* reply = browser.get(
        QNetworkRequest(QUrl(firstRedirect + u"?code="_s + authorizationCode + u"&state="_s + firstState)));
    ASSERT_TRUE(pumpUntil([&] { return first->done; }));
    EXPECT_TRUE(first->failedWith<CancellationError>());
    EXPECT_EQ(stored(), std::nullopt);
    delete reply;

    auto* secondReply
        = browser.get(QNetworkRequest(QUrl(redirect + u"?code="_s + authorizationCode + u"&state="_s + state)));
    ASSERT_TRUE(pumpUntil([&] { return second->done; }));
    ASSERT_FALSE(second->error);
    EXPECT_EQ(*second->value, u"ada@example.com"_s);
    delete secondReply;
}

TEST(SignInBrowserTest, OnlyTheSignInPageIsEverOpened)
{
    QList<QUrl> opened;
    SignInBrowser::resetForTests([&](const QUrl& page) {
        opened.append(page);
        return true;
    });
    const QString login = SharedProduct::Defaults::talvenoraAccountLogin;
    SignInBrowser::open(QUrl(login + u"?code="_s + userCode), userCode);
    EXPECT_EQ(opened.size(), 1);

    const QString refused[] = {
        u"https://evil.example/quive/sign-in?code="_s + userCode,
        u"http://talvenora.com/quive/sign-in?code="_s + userCode,
        login + u"?code="_s + userCode + u"&then=https://evil.example"_s,
        login + u"/../other?code="_s + userCode,
        u"file:///etc/passwd"_s,
    };
    for (const QString& page : refused) {
        try {
            SignInBrowser::open(QUrl(page), userCode);
            ADD_FAILURE() << qPrintable(page);
        } catch (const HostedServiceError& error) {
            EXPECT_EQ(error.kind(), HostedServiceError::Kind::unavailable);
        }
    }
    EXPECT_THROW(SignInBrowser::open(QUrl(login + u"?code=0123"_s), u"0123"_s), HostedServiceError);
    EXPECT_EQ(opened.size(), 1);
}
