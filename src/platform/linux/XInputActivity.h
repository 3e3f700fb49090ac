#pragma once
// The user's input through XInput2 raw events on a connection of its own,
// read by a thread of its own. Events of the XTest devices are ours and are
// neither counted nor reported as the user's.
#include "platform/InputActivity.h"

#include <QMutex>
#include <atomic>
#include <memory>
#include <thread>

class XInputActivity final : public InputActivity {
public:
    XInputActivity();
    ~XInputActivity() override;

    Counters counters() override;
    std::optional<std::function<void()>> watch(Handler handler) override;

private:
    void run();
    void deliver(const InputEvent& event);

    QMutex m_mutex;
    Counters m_counters;
    QHash<int, Handler> m_handlers;
    int m_nextHandler = 0;
    bool m_running = false;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
};
