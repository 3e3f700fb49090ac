#include "platform/linux/ProcessExitWatch.h"

#include <QSocketNotifier>
#include <QTimer>

#include <sys/syscall.h>
#include <unistd.h>

ProcessExitWatch::ProcessExitWatch(qint32 processID, std::function<void()> onExit, QObject* parent)
    : QObject(parent)
    , m_onExit(std::move(onExit))
{
    m_descriptor = processID > 0 ? int(syscall(SYS_pidfd_open, pid_t(processID), 0)) : -1;
    if (m_descriptor < 0) {
        // No such process (or no pidfd on this kernel: it cannot be watched,
        // so it counts as gone rather than as running for ever).
        QTimer::singleShot(0, this, [this] { fire(); });
        return;
    }
    m_notifier = new QSocketNotifier(m_descriptor, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { fire(); });
}

ProcessExitWatch::~ProcessExitWatch()
{
    delete m_notifier;
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

void ProcessExitWatch::fire()
{
    if (m_notifier)
        m_notifier->setEnabled(false);
    if (auto onExit = std::exchange(m_onExit, nullptr))
        onExit();
}
