#pragma once
// The realtime transcription socket of the maker's account: before it
// connects it fetches a short-lived transcription credential from the account
// session and sends it as the bearer of the web-socket handshake, over one
// WebSocketClient that refuses redirects. It connects at most once and ends
// at most once, always with an error (an orderly close of the peer reads as
// "Talvenora transcription disconnected."); close() reports nothing and
// discards a credential still on its way.
//
// Every callback runs on the engine's queue given at creation; the credential
// is fetched on the main thread, where the session lives.
#include "net/STTSocket.h"

#include <QUrl>
#include <memory>

class SerialQueue;
class TalvenoraSession;

class TalvenoraSocket final : public STTSocket {
public:
    // `session` null: TalvenoraSession::shared().
    TalvenoraSocket(SerialQueue& queue, QUrl url, TalvenoraSession* session = nullptr);
    ~TalvenoraSocket() override;

    void connect() override;
    void sendText(const QString& text) override;
    void sendData(const QByteArray& data) override;
    void ping() override;
    void ping(std::function<void()> pong) override;
    void close() override;

    const QUrl& url() const;

    struct Core;

private:
    std::shared_ptr<Core> m_core;
};
