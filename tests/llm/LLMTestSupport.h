#pragma once
// What the model-client tests share: a clean process state before each test
// (every shared memory reset, the pool's fixture removed) and the lines the
// pipeline log writes, collected thread-safely.
#include "core/shared/SharedInstances.h"
#include "product/PipelineLog.h"

#include <QMutex>
#include <QStringList>
#include <gtest/gtest.h>

class LoggedLines {
public:
    LoggedLines()
    {
        PipelineLog::setObserver([this](const QString& line) {
            QMutexLocker locker(&m_lock);
            m_lines.append(line);
        });
    }
    ~LoggedLines() { PipelineLog::setObserver({}); }

    QStringList lines() const
    {
        QMutexLocker locker(&m_lock);
        return m_lines;
    }
    QStringList starting(const QString& prefix) const
    {
        QStringList found;
        for (const auto& line : lines())
            if (line.startsWith(prefix))
                found.append(line);
        return found;
    }

private:
    mutable QMutex m_lock;
    QStringList m_lines;
};

class LLMTest : public ::testing::Test {
protected:
    void SetUp() override { SharedInstances::resetAll(); }
    void TearDown() override { SharedInstances::resetAll(); }
};
