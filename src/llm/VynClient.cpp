#include "llm/VynClient.h"

#include "core/error/CancellationError.h"
#include "core/io/ProcessContext.h"
#include "core/log/Log.h"
#include "core/queue/SerialQueue.h"
#include "core/time/LiveClock.h"
#include "net/HttpSession.h"

#include <mutex>

#include "core/shared/SharedInstances.h"
#include "llm/VynEditRouter.h"
#include "llm/VynRewriteCheck.h"
#include "product/Keychain.h"
#include "product/Settings.h"
#include "product/UITestEnvironment.h"

#include <QMutex>

namespace {

QMutex& warmLock()
{
    static QMutex mutex;
    return mutex;
}

QHash<QString, Clock::Duration>& lastWarm()
{
    static QHash<QString, Clock::Duration> times;
    return times;
}

// Claimed before anything is sent, so a warm-up that fails, or has no key,
// still blocks the next one for the interval.
bool claimWarmWindow(const QString& baseURL, Clock& clock)
{
    const auto now = clock.uptime();
    QMutexLocker locker(&warmLock());
    const auto found = lastWarm().constFind(baseURL);
    if (found != lastWarm().constEnd() && now - *found < VynClient::minimumWarmInterval)
        return false;
    lastWarm().insert(baseURL, now);
    return true;
}

QCoro::Task<void> warmUp(std::shared_ptr<HttpTransport> session, HttpRequest request, VynClient::LogLine log)
{
    try {
        HttpTransport::BodyReader ignore = [](const HttpResponseHead&, QByteArrayView) { return true; };
        auto send = session->send(std::move(request), std::move(ignore), CancellationToken());
        const HttpResponseHead head = co_await send;
        if (!head.isSuccess())
            log(QStringLiteral("Vyn prewarm: HTTP ") + QString::number(head.isHTTP ? head.status : 0));
    } catch (...) {
        log(QStringLiteral("Vyn prewarm: ") + VynClient::tagOf(std::current_exception()));
    }
}

}

VynClient::VynClient(const QString& apiKey, QString baseURL, QString model, std::shared_ptr<HttpTransport> session,
                     LogLine log, Clock* clock)
    : m_apiKey(Keychain::sanitize(apiKey))
    , m_baseURL(std::move(baseURL))
    , m_model(std::move(model))
    , m_session(session ? std::move(session) : sharedSession())
    , m_log(log ? std::move(log) : LogLine([](const QString& line) { Log::info(line); }))
    , m_clock(clock ? clock : &LiveClock::shared())
{
}

QString VynClient::rawValue(KeySource source)
{
    return source == KeySource::environment ? QStringLiteral("ORVALIS_API_KEY") : QStringLiteral("the app's key store");
}

std::optional<VynClient::ResolvedKey> VynClient::resolveKey(const QHash<QString, QString>& environment,
                                                            const std::optional<QString>& stored)
{
    const auto fromEnvironment = environment.constFind(environmentVariable);
    if (fromEnvironment != environment.constEnd()) {
        const QString key = Keychain::sanitize(*fromEnvironment);
        if (!key.isEmpty())
            return ResolvedKey{key, KeySource::environment};
    }
    if (stored) {
        const QString key = Keychain::sanitize(*stored);
        if (!key.isEmpty())
            return ResolvedKey{key, KeySource::keyStore};
    }
    return std::nullopt;
}

std::optional<VynClient::ResolvedKey> VynClient::availableKey()
{
    if (UITestEnvironment::active())
        return std::nullopt;
    return resolveKey(ProcessContext::environment(), Keychain::shared().get(keyAccount));
}

std::shared_ptr<VynClient> VynClient::configured(bool useVyn, bool hostedService, const std::optional<QString>& key)
{
    if (!useVyn || hostedService || !key || Keychain::sanitize(*key).isEmpty())
        return nullptr;
    return std::make_shared<VynClient>(*key);
}

std::shared_ptr<VynClient> VynClient::configured(Settings& settings)
{
    if (!settings.useVyn() || settings.usesHostedService() || settings.usesTalvenoraAccount())
        return nullptr;
    const auto key = availableKey();
    return configured(true, false, key ? std::optional<QString>(key->key) : std::nullopt);
}

namespace {

struct SessionSlot {
    std::mutex lock;
    std::shared_ptr<HttpTransport> session;
};

SessionSlot& sessionSlot()
{
    static auto* slot = new SessionSlot; // never destroyed: read by the post routine
    return *slot;
}

}

void VynClient::endSharedSession()
{
    std::shared_ptr<HttpTransport> ending;
    {
        std::lock_guard guard(sessionSlot().lock);
        ending = std::exchange(sessionSlot().session, nullptr);
    }
    HttpSession::endShared(ending);
}

std::shared_ptr<HttpTransport> VynClient::sharedSession()
{
    SessionSlot& slot = sessionSlot();
    std::lock_guard guard(slot.lock);
    if (!slot.session) {
        slot.session = std::make_shared<HttpSession>(
            std::make_shared<SerialQueue>(QStringLiteral("com.vek.vorlentic.vyn-network")));
        SharedInstances::endWithApplication(&VynClient::endSharedSession);
    }
    return slot.session;
}

qint64 VynClient::elapsedMs(Clock::Duration start) const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(m_clock->uptime() - start).count();
}

QCoro::Task<VynResponse> VynClient::send(QJsonValue state, VynQuestions questions, Clock::Duration timeout, int* status,
                                         CancellationToken token)
{
    if (m_apiKey.isEmpty())
        throw VynError::notConfigured();
    HttpRequest request = makeRequest(state, questions, timeout);
    auto body = std::make_shared<QByteArray>();
    auto operation = [session = m_session, request = std::move(request), body](CancellationToken inner) {
        HttpTransport::BodyReader reader = [body](const HttpResponseHead&, QByteArrayView piece) {
            if (body->size() + piece.size() > maxReplyBytes)
                throw VynError::badResponse(QStringLiteral("the reply is too large"));
            body->append(piece);
            return false;
        };
        return session->send(request, std::move(reader), inner);
    };
    auto exchange = withDeadline(*m_clock, timeout, std::move(operation), token);
    const HttpResponseHead head = co_await exchange;
    *status = head.isHTTP ? head.status : 0;
    if (!head.isSuccess()) {
        std::optional<QByteArray> retryAfter;
        for (const auto& [field, value] : head.headers)
            if (field.compare("Retry-After", Qt::CaseInsensitive) == 0) {
                retryAfter = value;
                break;
            }
        throw httpError(*status, *body, retryAfter);
    }
    co_return parse(*body, questions);
}

QCoro::Task<VynResponse> VynClient::ask(QJsonValue state, VynQuestions questions, Clock::Duration timeout,
                                        QString purpose, CancellationToken token)
{
    const auto start = m_clock->uptime();
    int status = 0;
    std::exception_ptr failure;
    try {
        auto sending = send(std::move(state), questions, timeout, &status, token);
        VynResponse response = co_await sending;
        response.latencyMs = elapsedMs(start);
        m_log(QStringLiteral("Vyn %1: HTTP %2 %3 %4 ms, %5 input tokens, %6/%7 answers")
                  .arg(purpose, QString::number(status), response.model, QString::number(response.latencyMs),
                       response.inputTokens ? QString::number(*response.inputTokens) : QStringLiteral("?"),
                       QString::number(response.answers.size()), QString::number(questions.size())));
        co_return response;
    } catch (...) {
        failure = std::current_exception();
    }
    const QString elapsed = QString::number(elapsedMs(start));
    try {
        std::rethrow_exception(failure);
    } catch (const CancellationError&) {
        m_log(QStringLiteral("Vyn %1: failed after %2 ms (cancelled)").arg(purpose, elapsed));
        throw;
    } catch (...) {
    }
    const VynError error = map(failure).redacting(m_apiKey);
    m_log(QStringLiteral("Vyn %1: failed after %2 ms (%3)").arg(purpose, elapsed, error.tag()));
    throw error;
}

void VynClient::prewarm()
{
    if (!claimWarmWindow(m_baseURL, *m_clock))
        return;
    if (m_apiKey.isEmpty())
        return;
    HttpRequest request;
    try {
        request = modelsRequest(m_apiKey, m_baseURL, std::chrono::seconds(5));
    } catch (...) {
        return;
    }
    warmUp(m_session, std::move(request), m_log);
}

void VynClient::resetWarmupsForTests()
{
    QMutexLocker locker(&warmLock());
    lastWarm().clear();
}

QCoro::Task<std::optional<VynRewriteCheck::Verdict>>
VynClient::rewriteVerdict(QString original, QString rewrite, QStringList vocabulary, CancellationToken token)
{
    co_return co_await VynRewriteCheck::assess(std::move(original), std::move(rewrite), std::move(vocabulary),
                                               shared_from_this(), VynRewriteCheck::Thresholds{}, defaultTimeout,
                                               std::move(token));
}

QCoro::Task<std::optional<double>> VynClient::needsEditProbability(QString transcript, CancellationToken token)
{
    co_return co_await VynEditRouter::needsEdit(std::move(transcript), shared_from_this(), defaultTimeout,
                                                std::move(token));
}
