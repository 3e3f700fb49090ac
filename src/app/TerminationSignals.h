#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into a quit request on the main thread,
// so a session ending or a `kill` runs the same ordered shutdown as the Quit
// command: the stores are flushed and nothing queued is lost. The handler
// itself only writes one byte to a pipe, which is all a signal handler may do.
#include <QObject>
#include <functional>

class QSocketNotifier;

class TerminationSignals final : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(std::function<void()> onSignal, QObject* parent = nullptr);
    ~TerminationSignals() override;

private:
    void drain();

    std::function<void()> m_onSignal;
    QSocketNotifier* m_notifier = nullptr;
};
