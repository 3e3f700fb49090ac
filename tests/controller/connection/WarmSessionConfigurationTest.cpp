// The warm session's settings fingerprint, ordered by connection kind with
// the key only as its digest, and the network path's states.
#include "controller/connection/WarmSessionConfiguration.h"
#include "controller/connection/NetworkPathSource.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace WarmSessionConfiguration;

TEST(WarmSessionConfigurationTest, OwnKeysEnterOnlyAsTheirDigest)
{
    Inputs inputs;
    inputs.engine = u"openai-post"_s;
    inputs.openAIBaseURL = u"https://api.example.test"_s;
    inputs.chineseVariant = u"simplified"_s;
    inputs.liveDelay = u"low"_s;
    inputs.apiKey = u"sk-secret-key"_s;
    inputs.keywordHints = {u"Vorlentic"_s};
    inputs.languageCodes = {u"en"_s, u"de"_s};
    const QStringList list = fingerprint(inputs);
    ASSERT_EQ(list.size(), 8);
    EXPECT_FALSE(list.join(u' ').contains(u"sk-secret-key"_s));
    // SHA-256 of "sk-secret-key", in hexadecimal.
    EXPECT_EQ(list[4].size(), 64);
    EXPECT_EQ(list.mid(5), (QStringList{u"Vorlentic"_s, u"en"_s, u"de"_s}));

    Inputs otherKey = inputs;
    otherKey.apiKey = u"sk-other-key"_s;
    EXPECT_NE(fingerprint(otherKey), list);
    Inputs noKey = inputs;
    noKey.apiKey.reset();
    EXPECT_EQ(fingerprint(noKey)[4], QString());
}

TEST(WarmSessionConfigurationTest, HostedAndAccountConnectionsNameThemselves)
{
    Inputs inputs;
    inputs.chineseVariant = u"traditional"_s;
    inputs.liveDelay = u"high"_s;
    inputs.apiKey = u"never-used"_s;
    inputs.connection = Connection::account;
    inputs.accountEmail = u"ada@example.test"_s;
    EXPECT_EQ(fingerprint(inputs),
              (QStringList{u"talvenora-account"_s, u"ada@example.test"_s, u"traditional"_s, u"high"_s}));
    inputs.connection = Connection::hosted;
    EXPECT_EQ(fingerprint(inputs), (QStringList{u"hosted"_s, QString(), u"traditional"_s, u"high"_s}));
}

TEST(NetworkPathStateTest, OnlyAnUnsatisfiedPathRefusesAConnection)
{
    EXPECT_EQ(fromRaw<NetworkPathState>(u"unsatisfied"), NetworkPathState::unsatisfied);
    EXPECT_EQ(fromRaw<NetworkPathState>(u"Satisfied"), std::nullopt);
    EXPECT_TRUE(allowsConnection(NetworkPathState::unknown));
    EXPECT_FALSE(allowsConnection(NetworkPathState::unsatisfied));
    AlwaysSatisfiedNetworkPath path;
    EXPECT_TRUE(path.allowsConnection());
    EXPECT_FALSE(path.onChange);
}
