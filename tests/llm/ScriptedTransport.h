#pragma once
// A transport whose replies a test scripts, on the virtual clock: each reply
// takes its time on the clock before it arrives, so budgets and deadlines can
// be checked without real waiting. Every request is recorded.
#include "core/async/Sleep.h"
#include "core/time/VirtualClock.h"
#include "net/HttpTransport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <deque>

class ScriptedTransport final : public HttpTransport {
public:
    struct Step {
        Clock::Duration takes{};
        int status = 200;
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers{{"Content-Type", "application/json"}};
    };

    explicit ScriptedTransport(VirtualClock& clock)
        : m_clock(clock)
    {
    }

    void reply(Step step) { m_steps.push_back(std::move(step)); }
    const QList<HttpRequest>& requests() const { return m_requests; }
    QJsonObject body(int index) const { return QJsonDocument::fromJson(m_requests.at(index).body).object(); }

    QCoro::Task<HttpResponseHead> send(HttpRequest request, BodyReader reader, CancellationToken token) override
    {
        m_requests.append(request);
        Step step = m_steps.empty() ? Step{{}, 500, "no scripted reply"} : m_steps.front();
        if (!m_steps.empty())
            m_steps.pop_front();
        auto wait = Async::sleep(m_clock, step.takes, token);
        co_await wait;
        HttpResponseHead head{step.status, true, step.headers};
        if (!step.body.isEmpty())
            reader(head, step.body);
        co_return head;
    }

private:
    VirtualClock& m_clock;
    std::deque<Step> m_steps;
    QList<HttpRequest> m_requests;
};
