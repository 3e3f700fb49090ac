#include "learning/store/SerialStoreExecutor.h"

SerialStoreExecutor::SerialStoreExecutor()
    : m_queue(QStringLiteral("TalvenoraQuive.learned-terms"))
{
}

void SerialStoreExecutor::run(std::function<void()> work)
{
    m_queue.async(std::move(work));
}

bool SerialStoreExecutor::isCurrent() const
{
    return m_queue.isCurrent();
}
