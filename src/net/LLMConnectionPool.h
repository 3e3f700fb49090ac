#pragma once
// The one HTTP transport every model request of the process goes through,
// so that a connection opened by one call is reused by the next. It lives on
// one network thread ("com.vek.vorlentic.llm-network"). After a network
// change or a wake the controller calls reset(): the old session drains
// (requests in flight finish on their connections) and later attempts use a
// fresh one; generation() counts the replacements. Tests put a scripted
// transport in with installFixture() and the old one back afterwards.
#include "net/HttpTransport.h"

#include <QMutex>
#include <memory>

class SerialQueue;

class LLMConnectionPool {
public:
    static LLMConnectionPool& shared();
    static void resetForTests();

    LLMConnectionPool();
    ~LLMConnectionPool();

    // Read once per attempt, right before sending.
    std::shared_ptr<HttpTransport> current();
    qint64 generation();
    void reset();
    // Swaps `transport` in and returns the one it replaced; the generation
    // stays and nothing is drained.
    std::shared_ptr<HttpTransport> installFixture(std::shared_ptr<HttpTransport> transport);

private:
    std::shared_ptr<HttpTransport> makeSession();

    QMutex m_lock;
    std::shared_ptr<SerialQueue> m_thread;
    std::shared_ptr<HttpTransport> m_stored;
    qint64 m_epoch = 0;
};
