#include "controller/delivery/InsertionFailure.h"

#include "core/error/ErrorText.h"
#include "core/log/Log.h"
#include "insertion/InsertionError.h"
#include "insertion/TargetDecision.h"

#include <typeinfo>

namespace {
QString typeName(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromLatin1(typeid(e).name());
    } catch (...) {
    }
    return QStringLiteral("unknown");
}
}

InsertionFailure InsertionFailure::of(const std::exception_ptr& error, const InsertionTarget& target)
{
    InsertionFailure failure;
    try {
        std::rethrow_exception(error);
    } catch (const InsertionError& e) {
        failure.logCode = e.logCode();
        switch (e.kind()) {
        case InsertionError::Kind::applicationChanged: {
            const bool canWait = TextInserter::canDeliverLater(target);
            failure.cardMessage = InsertionError::switchedApplicationMessage(e.original(), e.current(), canWait);
            failure.outcome = canWait ? PhaseOutcome::of(PhaseOutcome::Kind::deliverOnReturn)
                                      : PhaseOutcome::card(InsertionCardCode::applicationChanged);
            failure.deliverLater = canWait;
            failure.copyOnlyReason = InsertionError::switchedApplicationMessage(e.original(), e.current(), false);
            return failure;
        }
        case InsertionError::Kind::fieldUnreadable:
        case InsertionError::Kind::targetChanged:
        case InsertionError::Kind::targetUnknown:
            failure.cardMessage = e.userText();
            failure.outcome = PhaseOutcome::card(InsertionCardCodes::fromLogCode(e.logCode()));
            return failure;
        case InsertionError::Kind::noTarget:
            failure.noTarget = true;
            failure.outcome = PhaseOutcome::of(PhaseOutcome::Kind::noTarget);
            return failure;
        case InsertionError::Kind::unavailable:
            failure.outcome = PhaseOutcome::card(InsertionCardCode::unavailable);
            break;
        }
    } catch (...) {
        failure.logCode = typeName(error);
        failure.outcome = PhaseOutcome::card(InsertionCardCode::other);
    }
    failure.cardMessage = ErrorText::userTextOf(error);
    failure.unexpected = true;
    return failure;
}

namespace ReturnDelivery {
DeliveryOnReturn::AttemptResult attemptFailed(const std::exception_ptr& error)
{
    using Result = DeliveryOnReturn::AttemptResult;
    try {
        std::rethrow_exception(error);
    } catch (const InsertionError& e) {
        switch (e.kind()) {
        case InsertionError::Kind::applicationChanged:
            return Result::otherAppFrontmost();
        case InsertionError::Kind::fieldUnreadable:
        case InsertionError::Kind::targetChanged:
        case InsertionError::Kind::targetUnknown:
        case InsertionError::Kind::noTarget:
            return Result::notReady();
        case InsertionError::Kind::unavailable:
            Log::info(QStringLiteral("delivery on return failed: ") + e.logCode());
            return Result::failed();
        }
    } catch (...) {
    }
    Log::warn(QStringLiteral("delivery on return failed: ") + typeName(error));
    return Result::failed();
}
}
