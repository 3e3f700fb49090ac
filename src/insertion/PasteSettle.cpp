#include "insertion/PasteSettle.h"

#include "core/shared/SharedInstances.h"
#include "core/shared/SharedSlot.h"

#include <memory>

namespace {
SharedSlot<PasteSettle>& settleSlot()
{
    static SharedSlot<PasteSettle> slot;
    return slot;
}
}

PasteSettle& PasteSettle::shared()
{
    SharedInstances::registerReset(&PasteSettle::resetForTests);
    return settleSlot().get([] { return std::make_unique<PasteSettle>(); });
}

void PasteSettle::resetForTests()
{
    const auto instance = settleSlot().take();
}

void PasteSettle::noteSubmitted(const QString& pasteboard, std::chrono::nanoseconds settle,
                                std::chrono::nanoseconds now, bool userPaste)
{
    QMutexLocker lock(&m_lock);
    m_submissions.insert(pasteboard, {now, std::max(settle, std::chrono::nanoseconds::zero()), userPaste});
}

std::chrono::nanoseconds PasteSettle::remaining(const QString& pasteboard, std::chrono::nanoseconds now)
{
    QMutexLocker lock(&m_lock);
    const auto it = m_submissions.constFind(pasteboard);
    if (it == m_submissions.constEnd())
        return {};
    return std::max(it->postedAt + it->settle - now, std::chrono::nanoseconds::zero());
}

bool PasteSettle::userPastePending(const QString& pasteboard, std::chrono::nanoseconds now)
{
    QMutexLocker lock(&m_lock);
    const auto it = m_submissions.constFind(pasteboard);
    return it != m_submissions.constEnd() && it->userPaste && it->postedAt + it->settle > now;
}
