#pragma once
// A TalvenoraSession wired to the loopback fake account service, a credential
// store in memory, a virtual wall clock and a counter of its `expired` action.
#include "AccountTestSupport.h"
#include "FakeAccountService.h"

#include "account/TalvenoraCredentialStore.h"
#include "account/TalvenoraSession.h"
#include "product/HostedServiceError.h"

#include "core/queue/SerialQueue.h"
#include "core/store/InMemorySecretStore.h"
#include "core/time/VirtualClock.h"
#include "net/HttpSession.h"
#include "support/EventLoopPump.h"
#include "support/TaskProbe.h"

#include <gtest/gtest.h>

class AccountSessionFixture : public ::testing::Test {
protected:
    TalvenoraSession::Options options()
    {
        TalvenoraSession::Options o;
        o.session = transport;
        o.readCredentials = [this] { return store.readAsync(); };
        o.saveCredentials = [this](std::optional<TalvenoraCredentials> c) { return store.saveAsync(std::move(c)); };
        o.expired = [this] { ++expiredRuns; };
        o.api = service.api();
        o.clock = &clock;
        return o;
    }

    qint64 now() const { return clock.wallTime().toSecsSinceEpoch(); }
    TalvenoraCredentials signedIn(qint64 expiresIn = 3600, const QString& email = QStringLiteral("ada@example.com"))
    {
        TalvenoraCredentials credentials{AccountTest::jwtExpiringAt(now() + expiresIn), QStringLiteral("refresh-1"),
                                         email};
        store.save(credentials);
        return credentials;
    }
    std::optional<TalvenoraCredentials> stored() { return store.read(); }

    template <typename T>
    std::shared_ptr<TaskProbe<T>> finished(QCoro::Task<T> task)
    {
        auto p = probe(std::move(task));
        EXPECT_TRUE(pumpUntil([&] { return p->done; })) << "the call did not end";
        return p;
    }

    static void expectHostedError(const std::exception_ptr& error, HostedServiceError::Kind kind, const QString& text)
    {
        ASSERT_TRUE(error) << "no error";
        try {
            std::rethrow_exception(error);
        } catch (const HostedServiceError& e) {
            EXPECT_EQ(e.kind(), kind);
            EXPECT_EQ(e.userText(), text);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "another error: " << e.what();
        }
    }

    FakeAccountService service;
    std::shared_ptr<InMemorySecretStore> secrets = std::make_shared<InMemorySecretStore>();
    TalvenoraCredentialStore store{secrets};
    VirtualClock clock;
    int expiredRuns = 0;
    std::shared_ptr<SerialQueue> network = std::make_shared<SerialQueue>(QStringLiteral("test.account-network"));
    std::shared_ptr<HttpTransport> transport = std::make_shared<HttpSession>(network);
};
