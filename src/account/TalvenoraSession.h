#pragma once
// The single client of the maker's account service: signs the user in on
// this device through the browser (a device sign-in with a proof key and a
// loopback return), keeps the account's access token current with one
// refresh in flight at a time, hands out short-lived transcription
// credentials and meeting relay sessions, and signs out.
//
// It lives on the main thread and is driven by coroutines: every await lets
// other calls run in between, so a sign-in or sign-out moves `generation`
// on, and every long call compares it after each await and refuses to
// commit once it has moved (it then ends with CancellationError). Failures
// the user sees are HostedServiceError; its kind tells whether a new sign-in
// is needed. No token, code or verifier ever reaches the log.
#include "account/TalvenoraCredentials.h"

#include "core/async/CancellationToken.h"
#include "core/async/SharedTask.h"
#include "core/shared/LifetimeGuard.h"
#include "product/MeetingSpeakerStreaming.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class Clock;
class HttpTransport;

class TalvenoraSession {
public:
    using ReadCredentials = std::function<QCoro::Task<std::optional<TalvenoraCredentials>>()>;
    using SaveCredentials = std::function<QCoro::Task<void>(std::optional<TalvenoraCredentials>)>;
    // Shows the sign-in page (in the product: SignInBrowser) and the user code.
    using OpenPage = std::function<void(const QUrl& page, const QString& userCode)>;

    struct Options {
        std::shared_ptr<HttpTransport> session; // null: HostedTransport::session()
        ReadCredentials readCredentials; // null: the shared credential store
        SaveCredentials saveCredentials; // null: the shared credential store
        bool fixture = false; // send requests even in a UI preview
        std::function<void()> expired; // null: the shared account re-reads its sign-in
        QString api; // empty: api(); tests give a loopback base
        Clock* clock = nullptr; // null: the live clock
    };

    TalvenoraSession();
    explicit TalvenoraSession(Options options);
    ~TalvenoraSession();
    TalvenoraSession(const TalvenoraSession&) = delete;
    TalvenoraSession& operator=(const TalvenoraSession&) = delete;

    static TalvenoraSession& shared();
    static void resetForTests();

    // The build information's "TalvenoraAccountEnvironment" is "dev" (never in
    // a UI preview). Read once.
    static bool developmentBuild();
    // The account API base (ends in "/") and the web sign-in page of this build.
    static QString api();
    static QString login();
    static inline const QString developmentAPI
        = QStringLiteral("https://account.dev.talvenora.com/v0/location/us-east-1/users/");
    static inline const QString developmentLogin = QStringLiteral("https://dev.talvenora.com/quive/sign-in");
    // The prefix of an OpenAI ephemeral client secret.
    static inline const QString ephemeralSecretPrefix = QStringLiteral("ek_");
    static constexpr qsizetype maximumReplyBytes = 1024 * 1024;
    static constexpr qsizetype maximumRealtimeTokenBytes = 4096;

    // Device sign-in; returns the signed-in e-mail. `open` gets the sign-in
    // page and the user code once the service has accepted the start.
    QCoro::Task<QString> signIn(OpenPage open, CancellationToken cancel = {});
    // The current access token, refreshed when it runs out within a minute.
    // Concurrent callers share one refresh; a caller's cancellation stops
    // only its own wait.
    QCoro::Task<QString> token(CancellationToken cancel = {});
    // A short-lived credential for one realtime transcription connection.
    QCoro::Task<QString> realtimeToken(CancellationToken cancel = {});
    // Whether meeting speaker labels can be used for the account `email`;
    // false on every failure.
    QCoro::Task<bool> meetingSpeakerReady(QString email, CancellationToken cancel = {});
    QCoro::Task<MeetingSpeakerStreaming::RelaySession> meetingSpeakerSession(QString email,
                                                                             CancellationToken cancel = {});
    // A service answered 401 to `token`: forget the sign-in when that token is
    // still the stored one (a newer one stays).
    QCoro::Task<void> rejectToken(QString token);
    // Ends the sign-in on the service and on this device.
    QCoro::Task<void> signOut(CancellationToken cancel = {});

    int generation() const { return m_generation; }

private:
    struct Reply {
        int status = 0;
        QJsonObject object;
    };
    struct Authorization {
        QString token;
        int generation = 0;
    };

    // The transport of every account call: `api` + `route`, a POST with a
    // JSON body when `payload` is given, else a GET. Never judges the status.
    QCoro::Task<Reply> request(QString route, std::optional<QJsonObject> payload, std::optional<QString> bearer,
                               std::chrono::seconds timeout, CancellationToken cancel);
    QCoro::Task<TalvenoraCredentials> refresh(TalvenoraCredentials stored, int generation, quint64 id,
                                              CancellationToken cancel);
    QCoro::Task<Authorization> meetingAuthorization(QString email, CancellationToken cancel);
    void cancelRefresh();
    void runExpired();
    // Throws CancellationError when the session has gone meanwhile.
    static void ensureAlive(const LifetimeGuard::Watcher& watcher);

    Options m_options;
    int m_generation = 0;
    Async::SharedTask<TalvenoraCredentials> m_refreshing;
    quint64 m_refreshingID = 0; // 0: none in flight
    quint64 m_nextRefreshID = 0;
    LifetimeGuard m_guard;
};
