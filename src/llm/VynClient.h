#pragma once
// The client of the outside rewrite-check service Vyn (provider Orvalis).
// It finds the user's key, sends one question request per call under a hard
// deadline, turns every outcome into a VynResponse or a VynError, writes one
// metadata-only log line per call, and opens the connection ahead of use.
// It never retries and never caches; its fields never change after
// construction, so one client may serve many concurrent calls.
//
// The wire format (request building, reply reading, error mapping, key
// removal) is a set of static functions here, implemented in
// VynClientWire.cpp.
#include "core/async/CancellationToken.h"
#include "core/async/HardDeadline.h"
#include "core/time/Clock.h"
#include "llm/VynDeciding.h"
#include "llm/VynError.h"
#include "llm/VynQuestion.h"
#include "llm/VynResponse.h"
#include "net/HttpRequest.h"
#include "net/HttpTransport.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class Settings;

using VynQuestions = QMap<QString, VynQuestion>;

class VynClient final : public VynDeciding, public std::enable_shared_from_this<VynClient> {
public:
    using LogLine = std::function<void(const QString&)>;

    enum class KeySource { environment, keyStore };
    struct ResolvedKey {
        QString key;
        KeySource source;
        bool operator==(const ResolvedKey&) const = default;
    };

    static inline const QString keyAccount = QStringLiteral("orvalis");
    static inline const QString environmentVariable = QStringLiteral("ORVALIS_API_KEY");
    static inline const QString defaultBaseURL = QStringLiteral("https://api.orvalis.ai");
    static inline const QString modelAlias = QStringLiteral("vyn-latest");
    static constexpr Clock::Duration defaultTimeout = std::chrono::milliseconds(1200);
    static constexpr qsizetype maxBodyBytes = 96000;
    // Replies are a few kilobytes; a proxy's endless page must not fill memory.
    static constexpr qsizetype maxReplyBytes = 4 * 1024 * 1024;
    static constexpr std::chrono::seconds minimumWarmInterval{15};

    VynClient(const QString& apiKey, QString baseURL = defaultBaseURL, QString model = modelAlias,
              std::shared_ptr<HttpTransport> session = {}, LogLine log = {}, Clock* clock = nullptr);

    const QString& apiKey() const { return m_apiKey; }
    const QString& baseURL() const { return m_baseURL; }
    const QString& model() const { return m_model; }
    const LogLine& log() const { return m_log; }
    Clock& clock() const { return *m_clock; }

    static QString rawValue(KeySource source);
    static std::optional<ResolvedKey> resolveKey(const QHash<QString, QString>& environment,
                                                 const std::optional<QString>& stored);
    // The key of the running process; none in a UI-test run.
    static std::optional<ResolvedKey> availableKey();
    static std::shared_ptr<VynClient> configured(bool useVyn, bool hostedService, const std::optional<QString>& key);
    static std::shared_ptr<VynClient> configured(Settings& settings);

    // The session every configured client shares: its own network thread,
    // no cookies, no cache, at most four connections per host.
    static std::shared_ptr<HttpTransport> sharedSession();
    // Its end, while the application object still exists: what is in flight
    // (a warm-up nobody waits for) is cancelled, so its coroutine lets go of
    // the session and the network thread stops before static destruction.
    static void endSharedSession();

    // Throws only VynError. The caller keeps the client alive until it ends.
    QCoro::Task<VynResponse> ask(QJsonValue state, VynQuestions questions, Clock::Duration timeout = defaultTimeout,
                                 QString purpose = QStringLiteral("ask"), CancellationToken token = {});

    // The deadline race of ask: the operation against a timer on `clock`;
    // the loser is cancelled and awaited. Ends with VynError::timedOut when
    // the timer wins (at once for a deadline of zero or less).
    template <typename F, typename T = Async::detail::OperationValue<F>>
    static QCoro::Task<T> withDeadline(Clock& clock, Clock::Duration deadline, F operation,
                                       CancellationToken token = {});

    // Starts a warm-up (one authenticated model-list request) and returns at
    // once; at most one per base address every 15 seconds.
    void prewarm() override;
    static void resetWarmupsForTests();

    // VynDeciding: the deciders with this client, default thresholds and deadline.
    QCoro::Task<std::optional<VynRewriteCheck::Verdict>>
    rewriteVerdict(QString original, QString rewrite, QStringList vocabulary, CancellationToken token = {}) override;
    QCoro::Task<std::optional<double>> needsEditProbability(QString transcript, CancellationToken token = {}) override;

    // Wire format.
    HttpRequest makeRequest(const QJsonValue& state, const VynQuestions& questions, Clock::Duration timeout) const;
    static QByteArray encodeBody(const QJsonValue& state, const QString& model, const VynQuestions& questions);
    static HttpRequest modelsRequest(const QString& key, const QString& baseURL = defaultBaseURL,
                                     Clock::Duration timeout = std::chrono::seconds(12));
    static VynResponse parse(const QByteArray& body, const VynQuestions& questions);
    static VynError httpError(int code, const QByteArray& data, const std::optional<QByteArray>& retryAfter);
    static QString fieldPaths(const QByteArray& body);
    static std::optional<double> number(const std::optional<QJsonValue>& value);
    static std::optional<double> probability(const std::optional<QJsonValue>& value);
    static QMap<QString, double> distribution(const std::optional<QJsonValue>& value);
    // A failure as a VynError; a cancellation is no VynError and stays
    // CancellationError (map is not asked about it).
    static VynError map(std::exception_ptr error);
    // The log tag of any failure, "cancelled" for a cancellation.
    static QString tagOf(std::exception_ptr error);
    static QString redact(const QString& text, const QString& secret);

private:
    QCoro::Task<VynResponse> send(QJsonValue state, VynQuestions questions, Clock::Duration timeout, int* status,
                                  CancellationToken token);
    qint64 elapsedMs(Clock::Duration start) const;

    QString m_apiKey;
    QString m_baseURL;
    QString m_model;
    std::shared_ptr<HttpTransport> m_session;
    LogLine m_log;
    Clock* m_clock;
};

template <typename F, typename T>
QCoro::Task<T> VynClient::withDeadline(Clock& clock, Clock::Duration deadline, F operation, CancellationToken token)
{
    // A deadline of zero or less ends at once, as a sleep of zero would.
    return Async::withHardDeadline(
        clock, deadline, std::move(operation), [] { return VynError::timedOut(); }, std::move(token));
}
