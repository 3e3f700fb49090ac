#include "cli/CleanupBench.h"

#include "cleanup/pipeline/CleanupPipeline.h"
#include "cleanup/prompts/CleanupPrompt.h"
#include "cli/StandardStreams.h"
#include "core/error/ErrorText.h"
#include "core/text/StrictJson.h"
#include "core/time/Durations.h"
#include "core/time/LiveClock.h"
#include "net/HttpExchange.h"
#include "net/LLMConnectionPool.h"
#include "net/NetworkError.h"
#include "product/GuardStrictness.h"
#include "product/Keychain.h"
#include "product/LLMError.h"
#include "product/Settings.h"
#include "textrules/MeaningGuard.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QTimer>

namespace CleanupBench {

namespace {

// Filled on the transport's thread while the reply streams in; read after
// send() has returned.
struct Stream {
    QMutex lock;
    QByteArray pending; // an unfinished line
    QByteArray errorBody;
    qint64 received = 0;
    QString text;
    std::optional<Clock::Duration> firstToken;
    bool done = false;
};

void readLine(Stream& stream, const QByteArray& line, Clock& clock)
{
    if (!line.startsWith("data: "))
        return;
    const QByteArray payload = line.mid(6).trimmed();
    if (payload == "[DONE]") {
        stream.done = true;
        return;
    }
    const auto object = StrictJson::parseObject(payload);
    if (!object)
        return;
    const QJsonValue content = object->value(QLatin1String("choices"))
                                   .toArray()
                                   .at(0)
                                   .toObject()
                                   .value(QLatin1String("delta"))
                                   .toObject()
                                   .value(QLatin1String("content"));
    if (!content.isString() || content.toString().isEmpty())
        return;
    if (!stream.firstToken)
        stream.firstToken = clock.uptime();
    stream.text += content.toString();
}

qint64 wholeMilliseconds(Clock::Duration duration)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
}

QString fullSystem(const Settings& settings)
{
    CleanupPipeline::Request request;
    request.mode = DictationMode::clean;
    request.rewritePromptOverride = settings.rewritePromptOverride();
    CleanupContext context = CleanupPipeline::context(request, settings);
    context.precedingText.reset();
    context.compact = false;
    context.appCategory = AppCategory::other;
    context.continuesSentence = false;
    context.languages.clear();
    return CleanupPrompt::system(context);
}

// What a run came to: done, how many requests got an answer, and the
// failure that ended it early.
struct Progress {
    bool done = false;
    int answered = 0;
    std::optional<QString> unreachable;
};

// A provider that cannot be reached fails every request the same way, each
// after its own wait: the first such failure ends the run.
bool unreachable(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const NetworkError& network) {
        using Kind = NetworkError::Kind;
        switch (network.kind()) {
        case Kind::notConnectedToInternet:
        case Kind::timedOut:
        case Kind::cannotFindHost:
        case Kind::cannotConnectToHost:
        case Kind::networkConnectionLost:
        case Kind::secureConnectionFailed:
            return true;
        default:
            return false;
        }
    } catch (...) {
        return false;
    }
}

QCoro::Task<void> runAll(std::shared_ptr<Progress> progress, std::function<void(const QString&)> print, QString key,
                         QString baseURL, QString fullPrompt, double threshold)
{
    auto transport = LLMConnectionPool::shared().current();
    int n = 0;
    for (const QString& transcript : samples()) {
        ++n;
        print(QStringLiteral("\n=== sample %1: %2 chars ===").arg(n).arg(transcript.size()));
        for (const Config& config : configs()) {
            for (int run = 1; run <= 2; ++run) {
                auto one = request(config, key, baseURL, config.compactPrompt ? compactSystem() : fullPrompt,
                                   transcript, transport, LiveClock::shared());
                const Result result = co_await one;
                print(line(config, run, result, transcript, threshold));
                if (!result.error) {
                    ++progress->answered;
                } else if (unreachable(result.error)) {
                    progress->unreachable = ErrorText::userTextOf(result.error);
                    progress->done = true;
                    co_return;
                }
            }
        }
    }
    progress->done = true;
}

}

const QList<Config>& configs()
{
    static const QList<Config> list{
        {QStringLiteral("luna (current)"), QStringLiteral("gpt-5.6-luna"), false, false, false},
        {QStringLiteral("luna compact + priority"), QStringLiteral("gpt-5.6-luna"), false, true, true},
        {QStringLiteral("gpt-4.1-mini + prediction"), QStringLiteral("gpt-4.1-mini"), true, false, false},
        {QStringLiteral("4.1-mini compact + prediction"), QStringLiteral("gpt-4.1-mini"), true, false, true},
        {QStringLiteral("gpt-4.1-nano + prediction"), QStringLiteral("gpt-4.1-nano"), true, false, false},
    };
    return list;
}

const QStringList& samples()
{
    static const QStringList list{
        QStringLiteral("um so I think we should uh we should probably ship it on on friday no wait thursday because "
                       "the demo is friday 然后呃那个我们要 discuss 一下 Q3 的 roadmap"),
        QStringLiteral("okay so basically the the api returns like a four oh four when when the user id is is missing "
                       "which is uh which is wrong it should be a four hundred and also 然后那个 onboarding "
                       "的流程下周之前一定要改一下因为很多新用户 sign up 之后完全看不到任何提示所以体验真的很差然后小王"
                       "负责 backend 这边我负责 frontend 我们周三再 sync 一下进度吧好的谢谢"),
    };
    return list;
}

const QString& compactSystem()
{
    static const QString text = QStringLiteral(
        "You clean up a raw speech-to-text transcript from a speaker of Mandarin Chinese and English. Return only the "
        "cleaned text: remove filler sounds (um, uh, 嗯, 呃, 那个 when filler), stutters and false starts (keep the "
        "corrected version), add punctuation (Chinese punctuation for Chinese, English for English), format numbers "
        "and emails as typed. Never paraphrase, reorder, translate, or add words; keep mixed languages mixed. No "
        "quotes, no explanations.");
    return text;
}

QJsonObject requestBody(const Config& config, const QString& system, const QString& transcript)
{
    QJsonObject body{
        {QStringLiteral("model"), config.model},
        {QStringLiteral("messages"),
         QJsonArray{
             QJsonObject{{QStringLiteral("role"), QStringLiteral("system")}, {QStringLiteral("content"), system}},
             QJsonObject{{QStringLiteral("role"), QStringLiteral("user")},
                         {QStringLiteral("content"),
                          QStringLiteral("<transcript>") + transcript
                              + QStringLiteral("</transcript>\nReturn only the cleaned transcript.")}},
         }},
        {QStringLiteral("stream"), true},
    };
    if (!config.prediction)
        body.insert(QStringLiteral("max_completion_tokens"), 1200);
    if (config.model.startsWith(QLatin1String("gpt-5")))
        body.insert(QStringLiteral("reasoning_effort"), QStringLiteral("none"));
    if (config.prediction)
        body.insert(
            QStringLiteral("prediction"),
            QJsonObject{{QStringLiteral("type"), QStringLiteral("content")}, {QStringLiteral("content"), transcript}});
    if (config.priority)
        body.insert(QStringLiteral("service_tier"), QStringLiteral("priority"));
    return body;
}

QUrl endpoint(const QString& baseURL)
{
    QString base = baseURL;
    while (!base.isEmpty() && (base.front() == QLatin1Char('/') || base.front().isSpace()))
        base.remove(0, 1);
    while (!base.isEmpty() && (base.back() == QLatin1Char('/') || base.back().isSpace()))
        base.chop(1);
    const QUrl url(base + QStringLiteral("/v1/chat/completions"), QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return {};
    return url;
}

QCoro::Task<Result> request(Config config, QString key, QString baseURL, QString system, QString transcript,
                            std::shared_ptr<HttpTransport> transport, Clock& clock)
{
    Result result;
    const QUrl url = endpoint(baseURL);
    if (!url.isValid()) {
        result.error = std::make_exception_ptr(
            LLMError::notConfigured(QStringLiteral("The OpenAI base address does not form a valid address.")));
        co_return result;
    }
    HttpRequest http;
    http.url = url;
    http.timeout = std::chrono::seconds(60);
    http.setHeader("Authorization", "Bearer " + key.toUtf8());
    http.setHeader("Content-Type", "application/json");
    http.body = QJsonDocument(requestBody(config, system, transcript)).toJson(QJsonDocument::Compact);

    auto stream = std::make_shared<Stream>();
    const Clock::Duration started = clock.uptime();
    try {
        // Read under the request's hard deadline, and never more than a
        // plain reply may hold: an endless line or body ends the request.
        auto sending = HttpExchange::readStreamed(
            clock, transport, std::move(http),
            [stream, &clock](const HttpResponseHead& head, QByteArrayView piece) {
                QMutexLocker locker(&stream->lock);
                stream->received += piece.size();
                if (stream->received > HttpExchange::maxPlainBodyBytes)
                    throw LLMError::badResponse(
                        QStringLiteral("The reply is larger than %1 bytes").arg(HttpExchange::maxPlainBodyBytes));
                if (!head.isSuccess()) {
                    stream->errorBody.append(piece.data(), piece.size());
                    return false;
                }
                stream->pending.append(piece.data(), piece.size());
                qsizetype end;
                while ((end = stream->pending.indexOf('\n')) >= 0) {
                    QByteArray lineBytes = stream->pending.left(end);
                    stream->pending.remove(0, end + 1);
                    if (lineBytes.endsWith('\r'))
                        lineBytes.chop(1);
                    readLine(*stream, lineBytes, clock);
                    if (stream->done)
                        return true;
                }
                return false;
            },
            CancellationToken());
        const HttpResponseHead head = co_await sending;
        const Clock::Duration ended = clock.uptime();
        QMutexLocker locker(&stream->lock);
        if (!head.isSuccess()) {
            // Lines joined without separators, as the service's text.
            QByteArray body = stream->errorBody;
            body.replace("\r", "").replace("\n", "");
            result.error = std::make_exception_ptr(LLMError::http(head.status, QString::fromUtf8(body)));
            co_return result;
        }
        if (!stream->done && !stream->pending.isEmpty())
            readLine(*stream, stream->pending, clock);
        result.firstTokenMs = wholeMilliseconds(stream->firstToken.value_or(ended) - started);
        result.totalMs = wholeMilliseconds(ended - started);
        result.text = CleanupPrompt::postprocess(stream->text);
    } catch (...) {
        result.error = std::current_exception();
    }
    co_return result;
}

QString line(const Config& config, int run, const Result& result, const QString& transcript, double threshold)
{
    if (result.error)
        return config.label + QStringLiteral(" run ") + QString::number(run) + QStringLiteral(": ")
            + ErrorText::userTextOf(result.error).left(120);
    const bool accepted = MeaningGuard::evaluate(transcript, result.text, threshold, {}).accepted;
    return QStringLiteral("%1 run %2  first token %3 ms  total %4 ms  guard %5  → %6")
        .arg(config.label, -28)
        .arg(run)
        .arg(result.firstTokenMs, 4)
        .arg(result.totalMs, 4)
        .arg(accepted ? QStringLiteral("ok ") : QStringLiteral("REJ"), result.text.left(70));
}

int run(const std::function<void(const QString&)>& print, const std::function<void(const QString&)>& printError)
{
    const std::optional<QString> key = Keychain::shared().apiKey(QStringLiteral("openai"));
    if (!key || key->isEmpty()) {
        printError(QStringLiteral("no OpenAI key saved"));
        return 1;
    }
    Settings& settings = Settings::shared();
    auto progress = std::make_shared<Progress>();
    runAll(progress, print, *key, settings.openAIBaseURL(), fullSystem(settings),
           threshold(settings.guardStrictness()));

    QEventLoop loop;
    QTimer poll;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (progress->done)
            loop.quit();
    });
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(50);
    deadline.start(Durations::timerInterval(budget));
    if (!progress->done)
        loop.exec();
    if (progress->unreachable) {
        printError(QStringLiteral("bench-cleanup: the provider could not be reached: ") + *progress->unreachable);
        return 1;
    }
    if (!progress->done) {
        printError(QStringLiteral("bench-cleanup: not finished within %1 seconds").arg(budget.count()));
        return 1;
    }
    if (progress->answered == 0) {
        printError(QStringLiteral("bench-cleanup: no request was answered"));
        return 1;
    }
    return 0;
}

int runOnStandardStreams(const QStringList& arguments)
{
    Q_UNUSED(arguments);
    return run(&StandardStreams::out, &StandardStreams::err);
}

}
