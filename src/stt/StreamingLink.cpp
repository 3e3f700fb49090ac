#include "stt/StreamingLink.h"

#include "net/HandshakeStatusReportingSocket.h"
#include "net/WebSocketClient.h"

#include "net/SecretRedaction.h"

#include "core/error/AppError.h"

StreamingLink::StreamingLink(SessionQueue& queue, SocketFactory factory)
    : m_queue(queue)
    , m_factory(factory
                    ? std::move(factory)
                    : SocketFactory([clock = &queue.clock()](const QUrl& url, const Headers& headers, SerialQueue& on) {
                          // The upgrade time-out runs on the session's clock.
                          return std::make_shared<WebSocketClient>(on, url, headers, false, clock);
                      }))
{
}

void StreamingLink::open(const QUrl& url, const Headers& headers, Events events)
{
    m_socket = m_factory(url, headers, m_queue.queue());
    // The callbacks may come from any thread; each checks that the engine
    // still exists before it hops onto the queue.
    auto alive = m_queue.watch();
    auto hop = [this, alive](auto work) {
        if (alive.alive())
            m_queue.post(std::move(work));
    };
    m_socket->onOpen = [hop, opened = std::move(events.opened)] {
        if (opened)
            hop([opened] { opened(); });
    };
    m_socket->onText = [hop, text = std::move(events.text)](const QString& message) {
        if (text)
            hop([text, message] { text(message); });
    };
    m_socket->onClose = [hop, closed = std::move(events.closed)](std::exception_ptr error) {
        if (closed)
            hop([closed, error] { closed(error); });
    };
    if (auto* reporting = dynamic_cast<HandshakeStatusReportingSocket*>(m_socket.get());
        reporting && events.handshakeRejected) {
        reporting->onHandshakeRejected = [hop, rejected = std::move(events.handshakeRejected)](int status) {
            hop([rejected, status] { rejected(status); });
        };
    }
    m_socket->connect();
}

void StreamingLink::close()
{
    if (m_socket)
        m_socket->close();
}

void StreamingLink::release()
{
    close();
    m_socket.reset();
}

QString StreamingLink::closeDescription(const std::exception_ptr& error, const QString& secret)
{
    QString description;
    try {
        std::rethrow_exception(error);
    } catch (const AppError& e) {
        description = e.description();
    } catch (const std::exception& e) {
        description = QString::fromUtf8(e.what());
    } catch (...) {
    }
    return SecretRedaction::redact(description, secret);
}
