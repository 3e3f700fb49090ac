// The manifest's JSON form: compact, keys in declaration order, dates as
// seconds since 2001-01-01 00:00:00 UTC (not the Unix epoch).
#include "audio/RecordingArchive.h"

#include "audio/ManifestError.h"
#include "core/io/JsonWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace {

constexpr qint64 referenceDateUnixSeconds = 978307200; // 2001-01-01 00:00:00 UTC

[[noreturn]] void decodeFailure(ManifestError::Kind kind, const QString& description)
{
    throw ManifestError(kind, description);
}

double secondsSinceReference(const QDateTime& date)
{
    return double(date.toMSecsSinceEpoch()) / 1000.0 - double(referenceDateUnixSeconds);
}

QDateTime dateFromReferenceSeconds(double seconds)
{
    const double msecs = std::round((seconds + double(referenceDateUnixSeconds)) * 1000.0);
    if (!std::isfinite(msecs) || std::fabs(msecs) > 9.0e15)
        decodeFailure(ManifestError::Kind::dateOutOfRange, QStringLiteral("date out of range"));
    return QDateTime::fromMSecsSinceEpoch(qint64(msecs), Qt::UTC);
}

QJsonArray stringArray(const QStringList& list)
{
    QJsonArray array;
    for (const QString& s : list)
        array.append(s);
    return array;
}

// Member access that tells "absent or null" apart from a wrong type.
class Reader {
public:
    explicit Reader(const QJsonObject& object)
        : m_object(object)
    {
    }

    QJsonValue required(const char* key) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            decodeFailure(ManifestError::Kind::missingKey,
                          QStringLiteral("missing key \"%1\"").arg(QLatin1String(key)));
        return value;
    }
    std::optional<QJsonValue> optional(const char* key) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        return value;
    }

    static double number(const QJsonValue& value, const char* key)
    {
        if (!value.isDouble())
            wrongType(key);
        return value.toDouble();
    }
    static qint64 integer(const QJsonValue& value, const char* key)
    {
        const double d = number(value, key);
        if (d != std::floor(d) || std::fabs(d) >= 9.2e18)
            wrongType(key);
        return value.toInteger(qint64(d));
    }
    static QString string(const QJsonValue& value, const char* key)
    {
        if (!value.isString())
            wrongType(key);
        return value.toString();
    }
    static QStringList strings(const QJsonValue& value, const char* key)
    {
        if (!value.isArray())
            wrongType(key);
        QStringList list;
        for (const QJsonValue& item : value.toArray())
            list.append(string(item, key));
        return list;
    }
    static QJsonObject object(const QJsonValue& value, const char* key)
    {
        if (!value.isObject())
            wrongType(key);
        return value.toObject();
    }

private:
    [[noreturn]] static void wrongType(const char* key)
    {
        decodeFailure(ManifestError::Kind::wrongType, QStringLiteral("wrong type for \"%1\"").arg(QLatin1String(key)));
    }

    QJsonObject m_object;
};

QJsonObject encodeConfiguration(const RecordingArchive::Configuration& configuration)
{
    QJsonObject object;
    object.insert(QStringLiteral("languages"), stringArray(configuration.languages));
    object.insert(QStringLiteral("prompt"), configuration.prompt);
    object.insert(QStringLiteral("keywords"), stringArray(configuration.keywords));
    object.insert(QStringLiteral("delay"), configuration.delay);
    object.insert(QStringLiteral("chineseVariant"), configuration.chineseVariant);
    if (configuration.connectionMode)
        object.insert(QStringLiteral("connectionMode"), *configuration.connectionMode);
    return object;
}

RecordingArchive::Configuration decodeConfiguration(const QJsonObject& object)
{
    const Reader r(object);
    RecordingArchive::Configuration configuration;
    configuration.languages = Reader::strings(r.required("languages"), "languages");
    configuration.prompt = Reader::string(r.required("prompt"), "prompt");
    configuration.keywords = Reader::strings(r.required("keywords"), "keywords");
    configuration.delay = Reader::string(r.required("delay"), "delay");
    configuration.chineseVariant = Reader::string(r.required("chineseVariant"), "chineseVariant");
    if (const auto mode = r.optional("connectionMode"))
        configuration.connectionMode = Reader::string(*mode, "connectionMode");
    return configuration;
}

}

QByteArray RecordingArchive::Manifest::encoded() const
{
    JsonWriter::OrderedObject object;
    object.emplace_back(QStringLiteral("created"), secondsSinceReference(created));
    object.emplace_back(QStringLiteral("sampleRate"), sampleRate);
    object.emplace_back(QStringLiteral("engine"), engine);
    object.emplace_back(QStringLiteral("segmentBytes"), segmentBytes);
    object.emplace_back(QStringLiteral("byteCount"), byteCount);
    QJsonObject transcriptObject;
    for (auto it = transcripts.cbegin(); it != transcripts.cend(); ++it)
        transcriptObject.insert(it.key(), it.value());
    object.emplace_back(QStringLiteral("transcripts"), transcriptObject);
    if (lastError)
        object.emplace_back(QStringLiteral("lastError"), *lastError);
    if (configuration)
        object.emplace_back(QStringLiteral("configuration"), encodeConfiguration(*configuration));
    if (mode)
        object.emplace_back(QStringLiteral("mode"), *mode);
    if (translationTarget)
        object.emplace_back(QStringLiteral("translationTarget"), *translationTarget);
    if (segmentEnds) {
        QJsonArray ends;
        for (qint64 end : *segmentEnds)
            ends.append(end);
        object.emplace_back(QStringLiteral("segmentEnds"), ends);
    }
    if (keptAfterEmptyResultAt)
        object.emplace_back(QStringLiteral("keptAfterEmptyResultAt"), secondsSinceReference(*keptAfterEmptyResultAt));
    JsonWriter::Options options;
    options.pretty = false;
    options.sortKeys = false;
    return JsonWriter::write(object, options);
}

RecordingArchive::Manifest RecordingArchive::Manifest::decode(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        decodeFailure(ManifestError::Kind::malformed,
                      error.errorString() + QStringLiteral(" at offset ") + QString::number(error.offset));
    if (!document.isObject())
        decodeFailure(ManifestError::Kind::malformed, QStringLiteral("not an object"));
    const Reader r(document.object());

    Manifest m;
    m.created = dateFromReferenceSeconds(Reader::number(r.required("created"), "created"));
    m.sampleRate = Reader::number(r.required("sampleRate"), "sampleRate");
    m.engine = Reader::string(r.required("engine"), "engine");
    m.segmentBytes = Reader::integer(r.required("segmentBytes"), "segmentBytes");
    m.byteCount = Reader::integer(r.required("byteCount"), "byteCount");
    const QJsonObject transcripts = Reader::object(r.required("transcripts"), "transcripts");
    for (auto it = transcripts.begin(); it != transcripts.end(); ++it)
        m.transcripts.insert(it.key(), Reader::string(it.value(), "transcripts"));
    if (const auto v = r.optional("lastError"))
        m.lastError = Reader::string(*v, "lastError");
    if (const auto v = r.optional("configuration"))
        m.configuration = decodeConfiguration(Reader::object(*v, "configuration"));
    if (const auto v = r.optional("mode"))
        m.mode = Reader::string(*v, "mode");
    if (const auto v = r.optional("translationTarget"))
        m.translationTarget = Reader::string(*v, "translationTarget");
    if (const auto v = r.optional("segmentEnds")) {
        if (!v->isArray())
            decodeFailure(ManifestError::Kind::wrongType, QStringLiteral("wrong type for \"segmentEnds\""));
        std::vector<qint64> ends;
        for (const QJsonValue& end : v->toArray())
            ends.push_back(Reader::integer(end, "segmentEnds"));
        m.segmentEnds = std::move(ends);
    }
    if (const auto v = r.optional("keptAfterEmptyResultAt"))
        m.keptAfterEmptyResultAt = dateFromReferenceSeconds(Reader::number(*v, "keptAfterEmptyResultAt"));
    return m;
}
