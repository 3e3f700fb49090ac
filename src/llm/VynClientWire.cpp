// The wire format of the rewrite-check service: everything that crosses the
// wire and everything that turns a reply or a failure into a value.
#include "llm/VynClient.h"

#include "core/error/CancellationError.h"
#include "core/io/JsonWriter.h"
#include "core/text/StrictJson.h"
#include "core/time/Durations.h"
#include "net/APIEndpoint.h"
#include "net/NetworkError.h"
#include "net/SecretRedaction.h"
#include "product/Keychain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <cmath>
#include <limits>

namespace {

const QString cannotEncode = QStringLiteral("the request could not be encoded");

// Objects, arrays, texts, finite numbers, booleans and null only.
bool encodable(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return std::isfinite(value.toDouble());
    case QJsonValue::Undefined:
        return false;
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        for (const auto& item : array)
            if (!encodable(item))
                return false;
        return true;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            if (!encodable(it.value()))
                return false;
        return true;
    }
    default:
        return true;
    }
}

std::optional<QJsonValue> member(const QJsonObject& object, const QString& name)
{
    const auto found = object.constFind(name);
    if (found == object.constEnd())
        return std::nullopt;
    return *found;
}

bool fitsInt64(double value)
{
    // 2^63 is the first double past the range.
    return value >= -9223372036854775808.0 && value < 9223372036854775808.0;
}

std::optional<VynAnswer> readAnswer(const QJsonObject& answer, VynQuestion::Kind kind)
{
    using K = VynQuestion::Kind;
    const auto type = member(answer, QStringLiteral("type"));
    if (type && type->isString() && type->toString() != VynQuestion::rawValue(kind))
        return std::nullopt;
    const auto probabilities = VynClient::distribution(member(answer, QStringLiteral("probabilities")));
    const auto confidence = VynClient::probability(member(answer, QStringLiteral("confidence")));
    switch (kind) {
    case K::noul:
        if (const auto p = VynClient::probability(member(answer, QStringLiteral("noul"))))
            return VynAnswer{VynAnswer::Noul{*p}};
        return std::nullopt;
    case K::choice: {
        const auto label = member(answer, QStringLiteral("choice"));
        if (!label || !label->isString())
            return std::nullopt;
        return VynAnswer{VynAnswer::Choice{label->toString(), probabilities, confidence}};
    }
    case K::score:
        if (const auto score = VynClient::number(member(answer, QStringLiteral("score"))))
            return VynAnswer{VynAnswer::Score{*score, probabilities, confidence}};
        return std::nullopt;
    }
    return std::nullopt;
}

QString pathSegment(const QJsonValue& item)
{
    if (item.isString()) {
        QString kept;
        for (QChar c : item.toString())
            if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-'))
                kept.append(c);
        return kept.left(40);
    }
    if (item.isDouble()) {
        const double value = item.toDouble();
        if (value == std::trunc(value) && fitsInt64(value))
            return QString::number(qint64(value));
        return QString::number(value);
    }
    return QStringLiteral("?");
}

}

QByteArray VynClient::encodeBody(const QJsonValue& state, const QString& model, const VynQuestions& questions)
{
    QJsonObject questionObject;
    for (auto it = questions.begin(); it != questions.end(); ++it)
        questionObject.insert(it.key(), it->json());
    if (!encodable(state) || !encodable(questionObject))
        throw VynError::badResponse(cannotEncode);
    const QJsonObject body{
        {QStringLiteral("state"), state},
        {QStringLiteral("model"), model},
        {QStringLiteral("questions"), questionObject},
    };
    QByteArray encoded = JsonWriter::write(body, {.pretty = false, .sortKeys = true, .escapeSlashes = true});
    if (encoded.isEmpty())
        throw VynError::badResponse(cannotEncode);
    return encoded;
}

HttpRequest VynClient::makeRequest(const QJsonValue& state, const VynQuestions& questions,
                                   Clock::Duration timeout) const
{
    HttpRequest request;
    request.url = APIEndpoint::url(m_baseURL, QStringLiteral("/v1/systemone"));
    request.body = encodeBody(state, m_model, questions);
    if (request.body.size() > maxBodyBytes)
        throw VynError::tooLarge();
    request.method = QByteArrayLiteral("POST");
    request.setHeader(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + m_apiKey.toUtf8());
    request.setHeader(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json"));
    request.setHeader(QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json"));
    request.timeout
        = std::max<Clock::Duration>(std::chrono::seconds(2), Durations::plus(timeout, std::chrono::seconds(1)));
    return request;
}

HttpRequest VynClient::modelsRequest(const QString& key, const QString& baseURL, Clock::Duration timeout)
{
    HttpRequest request;
    request.url = APIEndpoint::url(baseURL, QStringLiteral("/v1/models"));
    request.method = QByteArrayLiteral("GET");
    request.setHeader(QByteArrayLiteral("Authorization"),
                      QByteArrayLiteral("Bearer ") + Keychain::sanitize(key).toUtf8());
    request.timeout = timeout;
    return request;
}

VynResponse VynClient::parse(const QByteArray& body, const VynQuestions& questions)
{
    const auto document = StrictJson::parseObject(body);
    if (!document)
        throw VynError::badResponse(QStringLiteral("not a JSON object"));
    const QJsonObject top = *document;
    const auto answersValue = member(top, QStringLiteral("answers"));
    if (!answersValue || !answersValue->isObject())
        throw VynError::badResponse(QStringLiteral("no answers"));
    const QJsonObject answers = answersValue->toObject();

    VynResponse response;
    for (auto it = questions.begin(); it != questions.end(); ++it) {
        const auto answer = member(answers, it.key());
        std::optional<VynAnswer> decoded;
        if (answer && answer->isObject())
            decoded = readAnswer(answer->toObject(), it->kind);
        if (decoded)
            response.answers.insert(it.key(), *decoded);
        else
            response.unanswered.append(it.key());
    }
    if (const auto usage = member(top, QStringLiteral("usage")); usage && usage->isObject())
        if (const auto tokens = number(member(usage->toObject(), QStringLiteral("input_tokens")));
            tokens && fitsInt64(std::trunc(*tokens)))
            response.inputTokens = qint64(std::trunc(*tokens));
    const auto model = member(top, QStringLiteral("model"));
    response.model = model && model->isString() ? model->toString().left(40) : QStringLiteral("unknown-model");
    return response;
}

VynError VynClient::httpError(int code, const QByteArray& data, const std::optional<QByteArray>& retryAfter)
{
    switch (code) {
    case 401:
    case 403:
        return VynError::unauthorized(code);
    case 422:
        return VynError::invalidRequest(fieldPaths(data));
    case 429:
    case 529: {
        std::optional<double> seconds;
        if (retryAfter) {
            QByteArray text = *retryAfter;
            while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
                text.remove(0, 1);
            while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
                text.chop(1);
            bool ok = false;
            const double value = text.toDouble(&ok);
            if (ok && std::isfinite(value) && fitsInt64(std::ceil(value)))
                seconds = value;
        }
        return VynError::rateLimited(seconds);
    }
    default:
        return VynError::http(code);
    }
}

QString VynClient::fieldPaths(const QByteArray& body)
{
    const auto document = StrictJson::parseObject(body);
    if (!document)
        return {};
    const auto detail = member(*document, QStringLiteral("detail"));
    if (!detail || !detail->isArray())
        return {};
    const QJsonArray entries = detail->toArray();
    for (const auto& entry : entries)
        if (!entry.isObject())
            return {};
    QStringList paths;
    for (const auto& entry : entries) {
        const auto location = member(entry.toObject(), QStringLiteral("loc"));
        if (!location || !location->isArray() || location->toArray().isEmpty())
            continue;
        QStringList segments;
        for (const auto& item : location->toArray())
            segments.append(pathSegment(item));
        paths.append(segments.join(QLatin1Char('.')));
        if (paths.size() == 4)
            break;
    }
    return paths.join(QStringLiteral(", "));
}

std::optional<double> VynClient::number(const std::optional<QJsonValue>& value)
{
    // QJsonValue keeps booleans apart from numbers, so only real numbers pass.
    if (!value || !value->isDouble() || !std::isfinite(value->toDouble()))
        return std::nullopt;
    return value->toDouble();
}

std::optional<double> VynClient::probability(const std::optional<QJsonValue>& value)
{
    const auto read = number(value);
    if (!read || *read < -0.000001 || *read > 1.000001)
        return std::nullopt;
    return std::clamp(*read, 0.0, 1.0);
}

QMap<QString, double> VynClient::distribution(const std::optional<QJsonValue>& value)
{
    QMap<QString, double> result;
    if (!value || !value->isObject())
        return result;
    const QJsonObject object = value->toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
        if (const auto p = probability(it.value()))
            result.insert(it.key(), *p);
    return result;
}

VynError VynClient::map(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const VynError& vyn) {
        return vyn;
    } catch (const NetworkError& transport) {
        if (transport.kind() == NetworkError::Kind::timedOut)
            return VynError::timedOut();
        return VynError::transport(transport.urlCode());
    } catch (...) {
        return VynError::transport(-1);
    }
}

QString VynClient::tagOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return QStringLiteral("cancelled");
    } catch (...) {
        return map(std::current_exception()).tag();
    }
}

QString VynClient::redact(const QString& text, const QString& secret)
{
    return SecretRedaction::redact(text, secret);
}
