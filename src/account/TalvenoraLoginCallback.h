#pragma once
// The loopback listener that receives the browser's return at the end of a
// device sign-in. It listens on 127.0.0.1 only, answers exactly one kind of
// request (GET /quive/callback?code=...&state=... over HTTP/1.1 with the
// listener's own Host), checks the state in constant time, answers each
// complete request with a small plain-text page that forbids caching and
// framing, and gives up after ten minutes. A refused request gets the 400
// page and leaves the flow running; the first accepted one ends it.
//
// Limits: four connections at a time, 4096 bytes and 5 seconds each.
// All state lives on the listeners' serial queue; start() and receive() may
// be awaited from any thread with an event loop.
#include "core/async/CancellationToken.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

class Clock;

class TalvenoraLoginCallback {
public:
    static constexpr qsizetype maximumRequestBytes = 4096;
    static constexpr int maximumConnections = 4;
    static constexpr std::chrono::seconds connectionLimit{5};
    static constexpr std::chrono::seconds flowLimit{600};

    // Draws `state` and `verifier`; nothing listens yet. `clock` null: the
    // live clock (it times the connection and flow limits).
    explicit TalvenoraLoginCallback(Clock* clock = nullptr);
    // Ends the flow as cancelled.
    ~TalvenoraLoginCallback();
    TalvenoraLoginCallback(const TalvenoraLoginCallback&) = delete;
    TalvenoraLoginCallback& operator=(const TalvenoraLoginCallback&) = delete;

    // Starts listening; returns "http://127.0.0.1:<port>/quive/callback".
    // Throws NetworkError (cannotConnectToHost) when the flow ended before the
    // listener was ready, CancellationError when it had ended before.
    // Cancelling `token` closes the flow.
    QCoro::Task<QString> start(CancellationToken token = {});
    // The authorization code of the first accepted return, or the reason the
    // flow ended (NetworkError (timedOut), CancellationError, the listener's
    // error). Cancelling `token` closes the flow.
    QCoro::Task<QString> receive(CancellationToken token = {});
    // Ends the flow as cancelled.
    void close();

    // 43 characters of URL-safe base64, fixed at creation.
    const QString& state() const { return m_state; }
    const QString& verifier() const { return m_verifier; }
    // The proof key's S256 challenge: URL-safe unpadded base64 of SHA-256(verifier).
    QString challenge() const;

    // The authorization code of one raw request when it is an acceptable
    // return to `redirectURI` carrying `state`; absent otherwise.
    static std::optional<QString> parse(const QString& request, const QString& redirectURI, const QString& state);
    // Equal UTF-8 bytes, in a time that does not depend on where they differ.
    static bool constantTimeEquals(const QByteArray& a, const QByteArray& b);
    static QString randomValue();

    class Core;

private:
    QString m_state;
    QString m_verifier;
    static void closeFlow(const std::weak_ptr<Core>& core);

    std::shared_ptr<Core> m_core;
};
