#pragma once
// A workspace for tests: the frontmost application is whatever the test says.
#include "platform/Workspace.h"

#include <QMutex>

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

private:
    QMutex m_mutex;
    std::optional<RunningApplication> m_frontmost;
    std::optional<QString> m_title;
};
