#include "net/STTSocket.h"
#include "stt/STTConfig.h"

#include <gtest/gtest.h>

namespace {

TEST(STTConfigTest, ArchiveRoundTripAndUnknownRawValuesReadAsDefaults)
{
    STTConfig config{{QStringLiteral("en"), QStringLiteral("zh")},
                     QStringLiteral("prompt"),
                     {QStringLiteral("Vorlentic")},
                     LiveDelay::xhigh,
                     ChineseVariant::traditional};
    auto stored = config.archived(QStringLiteral("personal"));
    EXPECT_EQ(stored.delay, QStringLiteral("xhigh"));
    EXPECT_EQ(stored.chineseVariant, QStringLiteral("traditional"));
    EXPECT_EQ(stored.connectionMode, QStringLiteral("personal"));
    EXPECT_EQ(STTConfig::fromArchived(stored), config);

    stored.delay = QStringLiteral("instant");
    stored.chineseVariant = QStringLiteral("cantonese");
    auto read = STTConfig::fromArchived(stored);
    EXPECT_EQ(read.delay, LiveDelay::low);
    EXPECT_EQ(read.chineseVariant, ChineseVariant::simplified);
}

class PingOnlySocket : public STTSocket {
public:
    using STTSocket::ping;
    void connect() override { }
    void sendText(const QString&) override { }
    void sendData(const QByteArray&) override { }
    void ping() override { ++pings; }
    void close() override { }
    int pings = 0;
};

TEST(STTSocketTest, DefaultPongIsNeverCalled)
{
    PingOnlySocket socket;
    bool ponged = false;
    socket.ping([&] { ponged = true; });
    EXPECT_EQ(socket.pings, 1);
    EXPECT_FALSE(ponged);
}

}
