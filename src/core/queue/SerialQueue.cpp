#include "core/queue/SerialQueue.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <exception>
#include <stdexcept>

SerialQueue::SerialQueue(const QString& label)
    : m_label(label)
    , m_thread(std::make_unique<QThread>())
{
    m_thread->setObjectName(label);
    m_context = new QObject;
    m_context->moveToThread(m_thread.get());
    // Returns once the thread has its event dispatcher: work handed to the
    // thread itself (ThreadHop) right after construction must find its loop,
    // however slowly a busy machine starts the thread. Qt makes the
    // dispatcher before it emits started() on the new thread.
    QSemaphore running;
    const auto connection = QObject::connect(m_thread.get(), &QThread::started, [&running] { running.release(); });
    m_thread->start();
    running.acquire();
    QObject::disconnect(connection);
}

SerialQueue::~SerialQueue()
{
    if (isCurrent()) {
        // Destroyed from its own work: the thread cannot join itself, so the
        // context and the thread object are released once the thread ends.
        QObject::connect(m_thread.get(), &QThread::finished, m_context, &QObject::deleteLater);
        QObject::connect(m_thread.get(), &QThread::finished, m_thread.get(), &QObject::deleteLater);
        m_thread->quit();
        m_thread.release();
        return;
    }
    if (QCoreApplication::instance()) {
        // Queued after everything else, so earlier work still runs.
        QMetaObject::invokeMethod(
            m_context, [t = m_thread.get()] { t->quit(); }, Qt::QueuedConnection);
    } else {
        // Without an application object Qt delivers nothing to the queue, so
        // a queued quit would never arrive and the wait below would hang the
        // exit. Work still queued is lost: an owner that must finish its work
        // ends it while the application exists (SharedInstances).
        m_thread->quit();
    }
    m_thread->wait();
    // The thread has ended, so its objects may be deleted from here.
    delete m_context;
}

void SerialQueue::async(std::function<void()> work)
{
    QMetaObject::invokeMethod(m_context, std::move(work), Qt::QueuedConnection);
}

void SerialQueue::sync(const std::function<void()>& work)
{
    if (isCurrent())
        throw std::logic_error("SerialQueue::sync called from its own queue " + m_label.toStdString());
    // An exception must not unwind through the queue's event loop; it is
    // carried back and rethrown to the caller instead.
    std::exception_ptr failure;
    QMetaObject::invokeMethod(
        m_context,
        [&work, &failure] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure)
        std::rethrow_exception(failure);
}

bool SerialQueue::isCurrent() const
{
    return QThread::currentThread() == m_thread.get();
}

QObject* SerialQueue::context() const
{
    return m_context;
}

QThread* SerialQueue::thread() const
{
    return m_thread.get();
}
