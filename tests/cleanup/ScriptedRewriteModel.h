#pragma once
// A model client for the cleanup tests: answers every call with a scripted
// reply (or error) and records the requests it got. Replies are ready at
// once, so the client's task completes synchronously.
#include "llm/LLMClient.h"

#include <QList>
#include <QMutex>
#include <exception>
#include <functional>

class ScriptedRewriteModel : public LLMClient {
public:
    using Answer = std::function<QString(const LLMRequest&)>;

    explicit ScriptedRewriteModel(Answer answer, QString name = QStringLiteral("scripted"))
        : m_answer(std::move(answer))
        , m_name(std::move(name))
    {
    }

    QString name() const override { return m_name; }
    bool supportsConcurrentRequests() const override { return true; }
    QCoro::Task<QString> complete(LLMRequest request, LLMCallContext) const override
    {
        {
            QMutexLocker locker(&m_lock);
            m_requests.append(request);
        }
        co_return m_answer(request);
    }

    QList<LLMRequest> requests() const
    {
        QMutexLocker locker(&m_lock);
        return m_requests;
    }

private:
    Answer m_answer;
    QString m_name;
    mutable QMutex m_lock;
    mutable QList<LLMRequest> m_requests;
};
