#pragma once
// Input for tests: the test raises events; counters count the unmarked ones.
#include "platform/InputActivity.h"

#include <QMutex>

class FakeInputActivity final : public InputActivity {
public:
    bool canWatch = true;

    void raise(const InputEvent& event)
    {
        QList<Handler> handlers;
        {
            QMutexLocker lock(&m_mutex);
            if (!event.marker)
                ++m_counters[event.type];
            handlers = m_handlers.values();
        }
        for (auto& handler : handlers)
            handler(event);
    }
    int watchers()
    {
        QMutexLocker lock(&m_mutex);
        return int(m_handlers.size());
    }

    Counters counters() override
    {
        QMutexLocker lock(&m_mutex);
        return m_counters;
    }
    std::optional<std::function<void()>> watch(Handler handler) override
    {
        QMutexLocker lock(&m_mutex);
        if (!canWatch)
            return std::nullopt;
        const int id = ++m_next;
        m_handlers.insert(id, std::move(handler));
        return std::function<void()>([this, id] {
            QMutexLocker inner(&m_mutex);
            m_handlers.remove(id);
        });
    }

private:
    QMutex m_mutex;
    Counters m_counters;
    QHash<int, Handler> m_handlers;
    int m_next = 0;
};
