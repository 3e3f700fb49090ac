// Whether a provider key exists, asked on the main thread while the key store
// is slow to answer or refuses to.
#include "controller/connection/KeyPresence.h"
#include "core/store/SecretStore.h"
#include "product/Keychain.h"
#include "support/EventLoopPump.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <semaphore>

namespace {

// A secret store that answers each read only once the test lets it, with a
// key or a refusal.
class GatedSecretStore final : public SecretStore {
public:
    std::counting_semaphore<16> gate{0};
    std::atomic<bool> refuse = false;
    std::atomic<int> reads = 0;

    Result read(const QString&) override
    {
        gate.acquire();
        ++reads;
        if (refuse)
            return {.status = Status::failed, .value = {}, .detail = QStringLiteral("locked")};
        return {.status = Status::ok, .value = QStringLiteral("sk-proj-presence-test-key"), .detail = {}};
    }
    Result write(const QString&, const QString&) override { return {}; }
    Result remove(const QString&) override { return {}; }
};

struct KeyPresenceTest : ::testing::Test {
    QTemporaryDir folder;
    std::shared_ptr<GatedSecretStore> secrets = std::make_shared<GatedSecretStore>();
    std::unique_ptr<Keychain> keys
        = std::make_unique<Keychain>(Keychain::Options{folder.path(), false, secrets, false});
    int answers = 0;
    KeyPresence presence{QStringLiteral("openai"), [this] { ++answers; }, [this]() -> Keychain& { return *keys; }};

    void TearDown() override
    {
        secrets->gate.release(8); // nothing left waiting at the gate
        keys.reset();
    }
};

}

TEST_F(KeyPresenceTest, NeverWaitsForTheStoreAndCountsItsAnswerOnceItCame)
{
    // The store has not answered: "no" for now, and asked once only.
    EXPECT_FALSE(presence.hasKey());
    EXPECT_FALSE(presence.hasKey());
    secrets->gate.release();
    ASSERT_TRUE(pumpUntil([&] { return answers == 1; }));
    EXPECT_TRUE(presence.hasKey());
    EXPECT_TRUE(presence.hasKey()) << "from the store's cache from now on";
    EXPECT_EQ(secrets->reads, 1);
}

TEST_F(KeyPresenceTest, AStoreThatRefusesIsAskedAgainOnlyAtTheNextQuestion)
{
    secrets->refuse = true;
    EXPECT_FALSE(presence.hasKey());
    secrets->gate.release();
    ASSERT_TRUE(pumpUntil([&] { return answers == 1; }));
    EXPECT_FALSE(presence.hasKey()) << "the refusal answers this question";
    EXPECT_EQ(secrets->reads, 1) << "and nothing was asked again meanwhile";

    secrets->refuse = false;
    EXPECT_FALSE(presence.hasKey()) << "the next question asks again";
    secrets->gate.release();
    ASSERT_TRUE(pumpUntil([&] { return answers == 2; }));
    EXPECT_TRUE(presence.hasKey());
}
