#include "insertion/PasteSettle.h"

#include "core/shared/SharedInstances.h"

#include <memory>

namespace {
std::unique_ptr<PasteSettle>& settleSlot()
{
    static std::unique_ptr<PasteSettle> slot;
    return slot;
}
QMutex settleMutex;
}

PasteSettle& PasteSettle::shared()
{
    QMutexLocker lock(&settleMutex);
    auto& slot = settleSlot();
    if (!slot) {
        SharedInstances::registerReset(&PasteSettle::resetForTests);
        slot = std::make_unique<PasteSettle>();
    }
    return *slot;
}

void PasteSettle::resetForTests()
{
    QMutexLocker lock(&settleMutex);
    settleSlot().reset();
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
