#include "controller/delivery/InsertionFailure.h"

#include "insertion/InsertionError.h"
#include "insertion/InsertionTarget.h"

#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {
InsertionTarget waitingTarget(bool canWait)
{
    InsertionTarget target;
    target.processIdentifier = 42;
    target.bundleID = QStringLiteral("org.example.Editor");
    target.appName = QStringLiteral("Editor");
    if (canWait) {
        target.element = AccessibilityElement(QStringLiteral(":1.5"), QStringLiteral("/field"));
        target.role = QStringLiteral("AXTextArea");
    }
    return target;
}
}

TEST(InsertionFailureTest, EveryFailureEndsOnTheRightCard)
{
    struct Case {
        const char* name;
        std::exception_ptr error;
        bool canWait;
        std::optional<QString> cardStartsWith;
        QString outcome;
        bool deliverLater;
        bool noTarget;
        bool unexpected;
    };
    const auto switched = std::make_exception_ptr(
        InsertionError::applicationChanged(QStringLiteral("Editor"), QStringLiteral("Browser")));
    const Case cases[] = {
        {"switched, can wait", switched, true, QStringLiteral("You switched to Browser"),
         QStringLiteral("deliverOnReturn"), true, false, false},
        {"switched, cannot wait", switched, false, QStringLiteral("You switched to Browser"),
         QStringLiteral("card-applicationChanged"), false, false, false},
        {"unreadable", std::make_exception_ptr(InsertionError::fieldUnreadable(QStringLiteral("Editor"))), true,
         QString(), QStringLiteral("card-fieldUnreadable"), false, false, false},
        {"target changed", std::make_exception_ptr(InsertionError::targetChanged()), true, QString(),
         QStringLiteral("card-targetChanged"), false, false, false},
        {"no target", std::make_exception_ptr(InsertionError::noTarget()), true, std::nullopt,
         QStringLiteral("noTarget"), false, true, false},
        {"unavailable", std::make_exception_ptr(InsertionError::unavailable(QStringLiteral("No access"))), true,
         QStringLiteral("No access"), QStringLiteral("card-unavailable"), false, false, true},
        {"other error", std::make_exception_ptr(std::runtime_error("boom")), true, QStringLiteral("boom"),
         QStringLiteral("card-other"), false, false, true},
    };
    for (const Case& c : cases) {
        const auto failure = InsertionFailure::of(c.error, waitingTarget(c.canWait));
        EXPECT_EQ(failure.outcome.token(), c.outcome) << c.name;
        EXPECT_EQ(failure.deliverLater, c.deliverLater) << c.name;
        EXPECT_EQ(failure.noTarget, c.noTarget) << c.name;
        EXPECT_EQ(failure.unexpected, c.unexpected) << c.name;
        EXPECT_EQ(failure.cardMessage.has_value(), c.cardStartsWith.has_value()) << c.name;
        if (failure.cardMessage && c.cardStartsWith) {
            EXPECT_TRUE(failure.cardMessage->startsWith(*c.cardStartsWith))
                << c.name << ": " << failure.cardMessage->toStdString();
        }
    }
    const auto canWait = InsertionFailure::of(switched, waitingTarget(true));
    EXPECT_TRUE(canWait.cardMessage->contains(QStringLiteral("It will be typed into Editor when you go back")));
    EXPECT_EQ(canWait.copyOnlyReason,
              InsertionError::switchedApplicationMessage(QStringLiteral("Editor"), QStringLiteral("Browser"), false));
}

TEST(InsertionFailureTest, AFailedAttemptOnReturnWaitsOrGivesUp)
{
    using Kind = DeliveryOnReturn::AttemptResult::Kind;
    struct Case {
        std::exception_ptr error;
        Kind kind;
    };
    const Case cases[] = {
        {std::make_exception_ptr(InsertionError::applicationChanged(QStringLiteral("A"), QStringLiteral("B"))),
         Kind::otherAppFrontmost},
        {std::make_exception_ptr(InsertionError::fieldUnreadable(QStringLiteral("A"))), Kind::notReady},
        {std::make_exception_ptr(InsertionError::targetChanged()), Kind::notReady},
        {std::make_exception_ptr(InsertionError::targetUnknown()), Kind::notReady},
        {std::make_exception_ptr(InsertionError::noTarget()), Kind::notReady},
        {std::make_exception_ptr(InsertionError::unavailable(QStringLiteral("x"))), Kind::failed},
        {std::make_exception_ptr(std::runtime_error("boom")), Kind::failed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReturnDelivery::attemptFailed(c.error).kind, c.kind) << int(c.kind);
}
