#pragma once
// A workspace for tests: the frontmost application is whatever the test says.
#include "platform/Workspace.h"

#include <QMutex>
#include <map>

class FakeWorkspace final : public Workspace {
public:
    void setFrontmost(std::optional<RunningApplication> application, std::optional<QString> title = std::nullopt)
    {
        {
            QMutexLocker lock(&m_mutex);
            m_frontmost = std::move(application);
            m_title = std::move(title);
        }
        if (m_frontmost)
            emit applicationActivated(m_frontmost->processIdentifier);
    }
    // Called at every query, before it answers (to switch applications mid-way).
    std::function<void()> onQuery;
    int queries = 0;

    std::optional<RunningApplication> frontmostApplication() override
    {
        if (onQuery)
            onQuery();
        QMutexLocker lock(&m_mutex);
        ++queries;
        return m_frontmost;
    }
    std::optional<QString> frontmostWindowTitle() override
    {
        QMutexLocker lock(&m_mutex);
        return m_title;
    }

    // The running applications, in order; `terminate` ends one.
    std::vector<RunningApplication> running;

    std::vector<RunningApplication> runningApplications() override { return running; }
    std::optional<RunningApplication> runningApplication(qint32 processIdentifier) override
    {
        for (const RunningApplication& app : running) {
            if (app.processIdentifier == processIdentifier)
                return app;
        }
        return std::nullopt;
    }
    std::unique_ptr<QObject> watchTermination(qint32 processIdentifier, std::function<void()> onTerminated) override
    {
        auto watch = std::make_unique<QObject>();
        const int key = ++m_lastWatch;
        m_watches[key] = {processIdentifier, std::move(onTerminated)};
        QObject::connect(watch.get(), &QObject::destroyed, this, [this, key] { m_watches.erase(key); });
        return watch;
    }
    // Removes the application and tells every watch of its process.
    void terminate(qint32 processIdentifier)
    {
        std::erase_if(running,
                      [&](const RunningApplication& app) { return app.processIdentifier == processIdentifier; });
        std::vector<std::function<void()>> calls;
        for (auto it = m_watches.begin(); it != m_watches.end();) {
            if (it->second.first == processIdentifier) {
                calls.push_back(std::move(it->second.second));
                it = m_watches.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& call : calls)
            call();
    }
    std::size_t watchCount() const { return m_watches.size(); }

private:
    int m_lastWatch = 0;
    std::map<int, std::pair<qint32, std::function<void()>>> m_watches;
    QMutex m_mutex;
    std::optional<RunningApplication> m_frontmost;
    std::optional<QString> m_title;
};
