#include "insertion/DeliveryOnReturn.h"

#include "core/queue/MainQueue.h"
#include "core/time/LiveClock.h"
#include "insertion/ClipboardPaste.h"
#include "platform/Pasteboard.h"
#include "platform/Workspace.h"

#include <cmath>

QString DeliveryOnReturn::rawValue(DisarmReason reason)
{
    return ::rawValue(reason);
}

DeliveryOnReturn::DeliveryOnReturn()
{
    now = [] { return Seconds(LiveClock::shared().uptime()); };
    schedule = [](Seconds delay, std::function<void()> work) {
        MainQueue::after(std::chrono::milliseconds(qint64(delay.count() * 1000)), std::move(work));
    };
    frontmostPID = []() -> std::optional<qint32> {
        const auto front = Workspace::shared().frontmostApplication();
        if (!front)
            return std::nullopt;
        return front->processIdentifier;
    };
    clipboardChangeCount = [] { return Pasteboard::general().changeCount(); };
    isOwnClipboardChange = [](qint64 change) {
        return TextInserter::ClipboardRestorations::shared().isOwnChange(change, Pasteboard::general().name());
    };
}

void DeliveryOnReturn::drop(DisarmReason reason)
{
    const QString text = pending->text;
    pending.reset();
    onDisarm(reason, text);
}

void DeliveryOnReturn::arm(const QString& text, qint32 originalPID)
{
    if (pending)
        drop(DisarmReason::superseded);
    Pending p;
    p.text = text;
    p.originalPID = originalPID;
    p.armedAt = now();
    p.deadline = p.armedAt + window;
    p.clipboardChangeCount = clipboardChangeCount();
    pending = p;
    if (frontmostPID() == originalPID)
        applicationActivated(originalPID);
}

bool DeliveryOnReturn::disarm(DisarmReason reason)
{
    if (!pending)
        return false;
    drop(reason);
    return true;
}

bool DeliveryOnReturn::stillArmed()
{
    if (!pending)
        return false;
    if (now() >= pending->deadline) {
        drop(DisarmReason::deadline);
        return false;
    }
    const qint64 count = clipboardChangeCount();
    if (count == pending->clipboardChangeCount)
        return true;
    if (isOwnClipboardChange(count)) {
        pending->clipboardChangeCount = count;
        return true;
    }
    drop(DisarmReason::clipboardChanged);
    return false;
}

void DeliveryOnReturn::applicationActivated(qint32 pid)
{
    if (!pending || pid != pending->originalPID || !stillArmed())
        return;
    pending->returnGeneration += 1;
    pending->returned = true;
    pending->nextFollowUp = now() + attemptDelays[2] + followUpInterval;
    const int generation = pending->returnGeneration;
    for (int i = 0; i < 3; ++i) {
        const bool last = i == 2;
        const auto watcher = m_lifetime.watch();
        schedule(attemptDelays[i], [this, watcher, generation, last] {
            if (watcher.alive())
                scheduledAttempt(generation, last);
        });
    }
}

void DeliveryOnReturn::scheduledAttempt(int generation, bool last)
{
    if (!pending || pending->returnGeneration != generation || !stillArmed())
        return;
    if (frontmostPID() != pending->originalPID)
        return;
    const auto result = performAttempt();
    if (result && result->kind == AttemptResult::Kind::notReady && last && pending)
        onWaitingForField();
}

bool DeliveryOnReturn::tick()
{
    if (!stillArmed())
        return false;
    const auto front = frontmostPID();
    if (!front || *front != pending->originalPID)
        return pending.has_value();
    if (pending->returned) {
        if (now() >= pending->nextFollowUp)
            performAttempt();
    } else {
        applicationActivated(pending->originalPID);
    }
    return pending.has_value();
}

void DeliveryOnReturn::keyPressed()
{
    if (pending && pending->returned && frontmostPID() == pending->originalPID)
        drop(DisarmReason::typing);
}

std::optional<DeliveryOnReturn::AttemptResult> DeliveryOnReturn::performAttempt()
{
    if (!pending)
        return std::nullopt;
    attemptCount += 1;
    const Seconds start = now();
    const AttemptResult result = attempt(pending->text);
    const Seconds end = now();
    switch (result.kind) {
    case AttemptResult::Kind::notReady:
    case AttemptResult::Kind::otherAppFrontmost:
        if (pending) {
            pending->clipboardChangeCount = clipboardChangeCount();
            const Seconds cost = end - start;
            const Seconds spacing = std::max(Seconds(followUpCostFactor * cost.count()), followUpInterval);
            pending->nextFollowUp = std::max(pending->nextFollowUp, end + spacing);
        }
        break;
    case AttemptResult::Kind::failed:
        if (pending)
            drop(DisarmReason::failed);
        break;
    case AttemptResult::Kind::delivered: {
        const Seconds armedAt = pending ? pending->armedAt : end;
        pending.reset();
        const double elapsedMs = std::max(0.0, (end - armedAt).count()) * 1000.0;
        onDelivered(result.text, qint64(std::llround(elapsedMs)));
        break;
    }
    }
    return result;
}
