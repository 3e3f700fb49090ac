#pragma once
// Tells once when a process ends, through a process file descriptor that
// becomes readable at its exit: no polling, and no confusion with a later
// process that reuses the id. A process already gone when the watch starts
// is reported at once (on the next turn of the event loop). Lives on the
// thread that made it, which must run an event loop.
#include <QObject>
#include <functional>

class QSocketNotifier;

class ProcessExitWatch final : public QObject {
    Q_OBJECT
public:
    ProcessExitWatch(qint32 processID, std::function<void()> onExit, QObject* parent = nullptr);
    ~ProcessExitWatch() override;

private:
    void fire();

    int m_descriptor = -1;
    QSocketNotifier* m_notifier = nullptr;
    std::function<void()> m_onExit;
};
