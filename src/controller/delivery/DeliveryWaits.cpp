#include "controller/delivery/DeliveryWaits.h"

#include "core/async/Sleep.h"
#include "core/error/CancellationError.h"
#include "core/log/Log.h"

namespace DeliveryWaits {
namespace {
// A cancelled sleep ends quietly: the next pass sees the cancellation.
QCoro::Task<void> pause(Clock& clock, Clock::Duration duration, CancellationToken token)
{
    try {
        auto sleeping = Async::sleep(clock, duration, token);
        co_await sleeping;
    } catch (const CancellationError&) {
    }
}

bool stillOwned(const Owner& owner)
{
    return !owner.token.isCancelled() && owner.owned();
}

QString waitedLine(Clock::Duration waited, const QString& what)
{
    return QStringLiteral("insertion order: waited ") + QString::number(wholeMilliseconds(waited))
        + QStringLiteral(" ms ") + what;
}
}

qint64 wholeMilliseconds(Clock::Duration duration)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
}

QCoro::Task<void> waitForTurn(Clock& clock, Owner owner, Turn turn)
{
    if (turn.earlier().empty())
        co_return;
    const Clock::Duration start = clock.uptime();
    Log::info(QStringLiteral("insertion order: waiting for an earlier dictation (queue=")
              + QString::number(turn.queueLength()) + u')');
    turn.showWaiting(true);
    std::optional<Clock::Duration> recoveringSince;
    while (stillOwned(owner)) {
        const auto earlier = turn.earlier();
        if (earlier.empty())
            break;
        const bool allRecovering
            = std::all_of(earlier.begin(), earlier.end(), [](const auto& e) { return e.recovering; });
        if (allRecovering) {
            const Clock::Duration now = clock.uptime();
            const Clock::Duration since = recoveringSince.value_or(now);
            if (now - since >= turn.recoveringLimit) {
                const auto count = earlier.size();
                Log::info(QStringLiteral("insertion order: stopped waiting after ")
                          + QString::number(wholeMilliseconds(now - since)) + QStringLiteral(" ms for ")
                          + QString::number(count) + QStringLiteral(" earlier dictation")
                          + (count == 1 ? QString() : QStringLiteral("s"))
                          + QStringLiteral(" still reconnecting; typed later into the same app, its text would wait "
                                           "on a Copy card"));
                break;
            }
            recoveringSince = since;
        } else {
            recoveringSince.reset();
        }
        co_await pause(clock, turnPoll, owner.token);
    }
    Log::info(waitedLine(clock.uptime() - start, QStringLiteral("for the earlier dictation")));
    turn.showWaiting(false);
}

QCoro::Task<void> waitForPasteToSettle(Clock& clock, Owner owner, std::function<Clock::Duration()> remaining)
{
    if (remaining() <= Clock::Duration::zero())
        co_return;
    const Clock::Duration start = clock.uptime();
    while (stillOwned(owner) && clock.uptime() - start < pasteSettleWaitLimit) {
        const Clock::Duration left = remaining();
        if (left <= Clock::Duration::zero())
            break;
        co_await pause(clock, std::min(left, pastePollLimit), owner.token);
    }
    Log::info(waitedLine(clock.uptime() - start, QStringLiteral("for the previous paste to be read")));
}

QCoro::Task<void> waitForModifierRelease(Clock& clock, Owner owner, std::function<bool()> held,
                                         std::function<bool()> newerRecording)
{
    if (!held())
        co_return;
    const Clock::Duration start = clock.uptime();
    while (stillOwned(owner) && held()) {
        if (!newerRecording() && clock.uptime() - start >= modifierWaitLimit)
            break;
        co_await pause(clock, modifierPoll, owner.token);
    }
    Log::info(waitedLine(clock.uptime() - start, QStringLiteral("for held modifier keys to be released")));
}
}
