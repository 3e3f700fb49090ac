#include "AccountTestSupport.h"

#include "account/TalvenoraCredentials.h"
#include "account/TalvenoraCredentialsError.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using AccountTest::segment;

namespace {
const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
const qint64 t = now.toSecsSinceEpoch();

bool current(const QString& jwt)
{
    return TalvenoraCredentials{jwt, u"r"_s, u"e"_s}.accessTokenIsCurrent(now);
}
}

TEST(TalvenoraCredentialsTest, TheTokenIsCurrentOnlyMoreThanAMinuteBeforeItsExpiry)
{
    EXPECT_TRUE(current(AccountTest::jwtExpiringAt(t + 61)));
    EXPECT_FALSE(current(AccountTest::jwtExpiringAt(t + 60)));
    EXPECT_FALSE(current(AccountTest::jwtExpiringAt(t - 3600)));
    // Fractions count as they are.
    EXPECT_TRUE(current(AccountTest::jwtWithClaims({{"exp"_L1, double(t) + 60.5}})));
}

TEST(TalvenoraCredentialsTest, ATokenThatDoesNotDecodeIsNeverCurrent)
{
    const QString claims = segment(QByteArray(R"({"exp":)") + QByteArray::number(t + 3600) + '}');
    const struct {
        const char* what;
        QString jwt;
    } cases[] = {
        {"two dots", u"h."_s + claims},
        {"four pieces", u"h."_s + claims + u".s.x"_s},
        {"empty middle", u"h..s"_s},
        {"exp as a string", AccountTest::jwtWithClaims({{"exp"_L1, QString::number(t + 3600)}})},
        {"no exp", AccountTest::jwtWithClaims({{"sub"_L1, u"u"_s}})},
        {"claims are an array", u"h."_s + segment("[1,2]") + u".s"_s},
        {"not base64", u"h.***.s"_s},
        {"remainder of one", u"h."_s + claims + u"A.s"_s},
        {"not JSON", u"h."_s + segment("exp") + u".s"_s},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(current(c.jwt)) << c.what;
}

TEST(TalvenoraCredentialsTest, MiddleSegmentsNeedingPaddingDecode)
{
    // Claims of lengths that leave remainders 2 and 3 once encoded without padding.
    for (const QByteArray& pad : {QByteArray(""), QByteArray(" "), QByteArray("  ")}) {
        const QByteArray json = QByteArray(R"({"exp":)") + QByteArray::number(t + 3600) + pad + '}';
        const QString middle = segment(json);
        EXPECT_TRUE(current(u"h."_s + middle + u".s"_s)) << middle.size() % 4;
    }
}

TEST(TalvenoraCredentialsTest, TheStoredFormHoldsExactlyTheThreeStrings)
{
    const TalvenoraCredentials credentials{u"a.b.c"_s, u"refresh-1"_s, u"ada@example.com"_s};
    const QJsonObject object = QJsonDocument::fromJson(credentials.encoded()).object();
    EXPECT_EQ(object.keys(), (QStringList{u"email"_s, u"jwt"_s, u"refresh"_s}));
    EXPECT_EQ(TalvenoraCredentials::decoded(credentials.encoded()), credentials);

    EXPECT_EQ(TalvenoraCredentials::decoded(R"({"jwt":"j","refresh":"r","email":"e","extra":1})").email, u"e"_s);
    for (const QByteArray& data :
         {QByteArray(R"({"jwt":"j","refresh":"r"})"), QByteArray(R"({"jwt":"j","refresh":"r","email":3})"),
          QByteArray("[]"), QByteArray("not json")})
        EXPECT_THROW(TalvenoraCredentials::decoded(data), TalvenoraCredentialsError) << data.constData();
}
