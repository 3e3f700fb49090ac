#include "net/LLMConnectionPool.h"

#include "core/queue/SerialQueue.h"
#include "core/shared/SharedInstances.h"
#include "core/shared/SharedSlot.h"
#include "net/HttpSession.h"

namespace {
SharedSlot<LLMConnectionPool>& sharedSlot()
{
    static SharedSlot<LLMConnectionPool> slot;
    return slot;
}
// The one network thread: every session holds it, so sessions drain on it
// after the pool (or a test's reset) has let go of them, and it stops once
// the last of them is gone.
SharedSlot<SerialQueue>& threadSlot()
{
    static SharedSlot<SerialQueue> slot;
    return slot;
}
std::shared_ptr<SerialQueue> networkThread()
{
    return threadSlot().get(
        [] { return std::make_shared<SerialQueue>(QStringLiteral("com.vek.vorlentic.llm-network")); },
        &LLMConnectionPool::resetForTests);
}
}

LLMConnectionPool& LLMConnectionPool::shared()
{
    static const bool registered = (SharedInstances::registerReset(&LLMConnectionPool::resetForTests), true);
    Q_UNUSED(registered);
    return sharedSlot().get([] {
        auto pool = std::make_unique<LLMConnectionPool>();
        SharedInstances::endWithApplication(&LLMConnectionPool::resetForTests);
        return pool;
    });
}

void LLMConnectionPool::resetForTests()
{
    // Also the end at exit: the sessions drain and the thread stops with
    // the last of them.
    const auto old = sharedSlot().take();
    const auto thread = threadSlot().take();
    // What is still in flight ends now, while the thread and the application
    // still run.
    if (old)
        HttpSession::endShared(old->m_stored);
}

LLMConnectionPool::LLMConnectionPool()
    : m_thread(networkThread())
{
}

LLMConnectionPool::~LLMConnectionPool() = default;

std::shared_ptr<HttpTransport> LLMConnectionPool::makeSession()
{
    return std::make_shared<HttpSession>(m_thread);
}

std::shared_ptr<HttpTransport> LLMConnectionPool::current()
{
    QMutexLocker locker(&m_lock);
    if (!m_stored)
        m_stored = makeSession();
    return m_stored;
}

qint64 LLMConnectionPool::generation()
{
    QMutexLocker locker(&m_lock);
    return m_epoch;
}

void LLMConnectionPool::reset()
{
    std::shared_ptr<HttpTransport> old;
    {
        QMutexLocker locker(&m_lock);
        old = m_stored ? m_stored : makeSession();
        m_stored = makeSession();
        ++m_epoch;
    }
    // Dropping our reference drains the old session outside the lock.
    old.reset();
}

std::shared_ptr<HttpTransport> LLMConnectionPool::installFixture(std::shared_ptr<HttpTransport> transport)
{
    QMutexLocker locker(&m_lock);
    if (!m_stored)
        m_stored = makeSession();
    std::swap(m_stored, transport);
    return transport;
}
