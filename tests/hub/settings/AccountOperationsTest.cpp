// The account operation of a connection view: its status lines, the
// controller's account-change flag around it, cancellation and the quiet end
// while a dictation runs. The account service is a seam here; its own
// protocol is tested with the account area.
#include "hub/settings/connection/AccountOperations.h"

#include "core/async/Continuation.h"
#include "core/error/AppError.h"
#include "core/error/CancellationError.h"

#include "support/EventLoopPump.h"

#include <QUrl>
#include <gtest/gtest.h>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// An account service whose sign-in opens a page and then waits until the
// test answers or the operation is cancelled.
struct ScriptedAccount {
    std::optional<Continuation<void>> gate;
    QString email;
    QList<bool> changing;
    QList<QUrl> opened;
    bool busy = false;
    int signIns = 0;

    AccountOperations::Links links()
    {
        AccountOperations::Links links;
        links.busy = [this] { return busy; };
        links.setAccountChanging = [this](bool on) {
            changing.append(on);
            busy = on;
        };
        links.signIn = [this](TalvenoraSession::OpenPage open, CancellationToken cancel) {
            ++signIns;
            return wait(std::move(open), std::move(cancel));
        };
        links.signOut = [this](CancellationToken cancel) { return wait({}, std::move(cancel)); };
        links.email = [this] { return email; };
        links.openPage = [this](const QUrl& page) { opened.append(page); };
        return links;
    }

    QCoro::Task<void> wait(TalvenoraSession::OpenPage open, CancellationToken cancel)
    {
        gate.emplace();
        if (open)
            open(QUrl(u"https://account.example/device"_s), u"ABCD-EFGH"_s);
        auto resumer = gate->resumer();
        const auto registration
            = cancel.onCancel([resumer] { resumer.fail(std::make_exception_ptr(CancellationError())); });
        co_await *gate;
    }
};

}

TEST(AccountOperationsTest, SignInOpensTheBrowserAndEndsWithTheEmail)
{
    ScriptedAccount account;
    AccountOperations operations(account.links());
    operations.signIn();
    EXPECT_EQ(operations.message(), u"Finish signing in in your browser."_s);
    EXPECT_EQ(account.opened, QList<QUrl>{QUrl(u"https://account.example/device"_s)});
    EXPECT_EQ(account.changing, QList<bool>{true});
    EXPECT_TRUE(operations.running());

    account.email = u"ada@example.com"_s;
    account.gate->resumer().resume();
    ASSERT_TRUE(pumpUntil([&] { return !operations.running(); }));
    EXPECT_EQ(operations.message(), u"Signed in as ada@example.com"_s);
    EXPECT_EQ(account.changing, (QList<bool>{true, false}));
}

TEST(AccountOperationsTest, CancellingOrFailingReleasesTheAccountChange)
{
    struct Case {
        const char* name;
        std::function<void(ScriptedAccount&, AccountOperations&)> end;
        QString message;
    };
    const Case cases[] = {
        {"cancelled", [](ScriptedAccount&, AccountOperations& operations) { operations.cancel(); },
         u"Sign-in cancelled."_s},
        {"refused",
         [](ScriptedAccount& account, AccountOperations&) {
             account.gate->resumer().fail(std::make_exception_ptr(
                 AppError(u"account"_s, u"unavailable"_s, u"Talvenora sign-in is unavailable. Try again."_s)));
         },
         u"Talvenora sign-in is unavailable. Try again."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedAccount account;
        AccountOperations operations(account.links());
        operations.signIn();
        c.end(account, operations);
        ASSERT_TRUE(pumpUntil([&] { return !operations.running(); }));
        EXPECT_EQ(operations.message(), c.message);
        EXPECT_EQ(account.changing, (QList<bool>{true, false}));
    }
}

TEST(AccountOperationsTest, NothingStartsWhileBusyAndSignOutSaysWhatIsKept)
{
    ScriptedAccount account;
    account.busy = true;
    AccountOperations operations(account.links());
    operations.signIn();
    EXPECT_EQ(account.signIns, 0);
    EXPECT_TRUE(account.changing.isEmpty());
    EXPECT_TRUE(operations.message().isEmpty());

    account.busy = false;
    operations.signOut();
    account.gate->resumer().resume();
    ASSERT_TRUE(pumpUntil([&] { return !operations.running(); }));
    EXPECT_EQ(operations.message(), u"Signed out. Your recordings and personal keys are preserved."_s);
}

TEST(AccountOperationsTest, AViewThatGoesCancelsItsSignIn)
{
    ScriptedAccount account;
    {
        AccountOperations operations(account.links());
        operations.signIn();
    }
    ASSERT_TRUE(pumpUntil([&] { return account.changing.size() == 2; }));
    EXPECT_EQ(account.changing, (QList<bool>{true, false}));
}
