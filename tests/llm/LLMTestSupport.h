#pragma once
// What the model-client tests share: the lines the pipeline log writes,
// collected thread-safely. (The test main resets every shared memory and the
// pool after each test.)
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

class LLMTest : public ::testing::Test { };
