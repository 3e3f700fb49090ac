#include "meeting/relay/MeetingAzureRelayProtocol.h"

#include "core/text/StrictJson.h"

#include <QJsonObject>
#include <QJsonValue>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

using Failure = MeetingAzureRelayProtocol::Failure;

bool isIdentifierByte(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'.' || c == u'_'
        || c == u'-';
}

bool isTicketByte(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.'
        || c == u'_' || c == u'~' || c == u'+' || c == u'/' || c == u'=';
}

// A message that does not have the listed shape: the caller turns this into
// malformedMessage after marking the connection failed.
struct Malformed { };

QString requiredString(const QJsonObject& object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        throw Malformed{};
    return value.toString();
}

// JSON numbers arrive as doubles; an integer is one without a fraction that
// a 64-bit count holds exactly.
std::int64_t requiredInteger(const QJsonObject& object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        throw Malformed{};
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > 9007199254740992.0)
        throw Malformed{};
    return static_cast<std::int64_t>(number);
}

}

QString MeetingAzureRelayProtocol::completionRaw(Completion completion)
{
    return ::rawValue(completion);
}

bool MeetingAzureRelayProtocol::Event::operator==(const Event& other) const
{
    if (kind != other.kind)
        return false;
    switch (kind) {
    case Kind::segment:
        return segment == other.segment;
    case Kind::finished:
        return completion == other.completion;
    case Kind::ready:
        return true;
    }
    return false;
}

MeetingAzureRelayProtocol::Failure::Failure(Kind kind, QString remoteCode)
    : AppError(u"meeting-relay"_s, ::rawValue(kind),
               // The relay's code is an identifier (checked before it gets
               // here), so it may go into the description for the log.
               remoteCode.isEmpty() ? userTextOf(kind) : u"relay error "_s + remoteCode, userTextOf(kind))
    , m_kind(kind)
    , m_remoteCode(std::move(remoteCode))
{
}

QString MeetingAzureRelayProtocol::Failure::userTextOf(Kind kind)
{
    return enumRow(kind).userText.toString();
}

MeetingAzureRelayProtocol::MeetingAzureRelayProtocol(QString track)
    : m_track(std::move(track))
{
}

bool MeetingAzureRelayProtocol::isIdentifier(const QString& text)
{
    if (text.isEmpty() || text.size() > maximumIdentifierBytes)
        return false;
    for (const QChar c : text) {
        if (!isIdentifierByte(c.unicode()))
            return false;
    }
    return true;
}

QMap<QString, QString> MeetingAzureRelayProtocol::headers(const QString& bearerToken)
{
    // Every allowed byte is ASCII, so characters count as bytes once checked.
    if (bearerToken.isEmpty() || bearerToken.size() > maximumTicketBytes)
        throw Failure(Failure::Kind::invalidToken);
    for (const QChar c : bearerToken) {
        if (!isTicketByte(c.unicode()))
            throw Failure(Failure::Kind::invalidToken);
    }
    return {
        {u"Authorization"_s, u"Bearer "_s + bearerToken},
        {u"Sec-WebSocket-Protocol"_s, subprotocolName},
    };
}

void MeetingAzureRelayProtocol::recordAudioSent(qint64 byteCount)
{
    if (m_phase != Phase::streaming)
        throw Failure(Failure::Kind::unexpectedMessage);
    if (byteCount < 1 || byteCount > maximumAudioFrameBytes || byteCount % 2 != 0
        || byteCount > maximumAudioBytes - m_sentAudioBytes)
        throw Failure(Failure::Kind::invalidAudio);
    m_sentAudioBytes += byteCount;
}

QString MeetingAzureRelayProtocol::requestFinish()
{
    if (m_phase != Phase::streaming)
        throw Failure(Failure::Kind::unexpectedMessage);
    m_phase = Phase::finishing;
    return finishMessage;
}

void MeetingAzureRelayProtocol::fail(Failure::Kind kind, QString remoteCode)
{
    m_phase = Phase::failed;
    throw Failure(kind, std::move(remoteCode));
}

MeetingAzureRelayProtocol::Event MeetingAzureRelayProtocol::receive(const QString& message)
{
    if (m_phase == Phase::finished || m_phase == Phase::failed)
        throw Failure(Failure::Kind::unexpectedMessage);
    // A UTF-16 unit is at most three bytes of UTF-8, so only a long message
    // needs converting before the size check.
    if (message.size() > maximumMessageBytes)
        fail(Failure::Kind::malformedMessage);
    const QByteArray bytes = message.toUtf8();
    if (bytes.size() > maximumMessageBytes)
        fail(Failure::Kind::malformedMessage);
    return decode(bytes);
}

MeetingAzureRelayProtocol::Event MeetingAzureRelayProtocol::decode(const QByteArray& bytes)
{
    enum class Type { ready, segment, finished, error };
    Type type = Type::ready;
    QString id, text, code;
    std::optional<QString> speaker;
    std::int64_t start = 0, end = 0, acceptedBytes = 0;
    Completion completion = Completion::natural;
    try {
        const auto object = StrictJson::parseObject(bytes);
        if (!object)
            throw Malformed{};
        const QString name = requiredString(*object, "type"_L1);
        if (name == u"Ready"_s) {
            type = Type::ready;
        } else if (name == u"Segment"_s) {
            type = Type::segment;
            id = requiredString(*object, "id"_L1);
            if (!object->contains("speakerId"_L1))
                throw Malformed{};
            const QJsonValue speakerValue = object->value("speakerId"_L1);
            if (speakerValue.isString())
                speaker = speakerValue.toString();
            else if (!speakerValue.isNull())
                throw Malformed{};
            text = requiredString(*object, "text"_L1);
            start = requiredInteger(*object, "startMs"_L1);
            end = requiredInteger(*object, "endMs"_L1);
        } else if (name == u"Finished"_s) {
            type = Type::finished;
            acceptedBytes = requiredInteger(*object, "acceptedBytes"_L1);
            const QString raw = requiredString(*object, "completion"_L1);
            const auto known = ::fromRaw<Completion>(raw);
            if (!known)
                throw Malformed{};
            completion = *known;
        } else if (name == u"Error"_s) {
            type = Type::error;
            code = requiredString(*object, "code"_L1);
        } else {
            throw Malformed{};
        }
    } catch (const Malformed&) {
        fail(Failure::Kind::malformedMessage);
    }

    switch (type) {
    case Type::ready:
        if (m_phase != Phase::awaitingReady)
            fail(Failure::Kind::unexpectedMessage);
        m_phase = Phase::streaming;
        return Event{.kind = Event::Kind::ready, .segment = {}, .completion = Completion::natural};
    case Type::segment:
        if (m_phase != Phase::streaming && m_phase != Phase::finishing)
            fail(Failure::Kind::unexpectedMessage);
        if (!acceptSegment(id, speaker, text, start, end))
            fail(Failure::Kind::malformedMessage);
        return Event{.kind = Event::Kind::segment, .segment = m_segments.back(), .completion = Completion::natural};
    case Type::finished:
        if (m_phase != Phase::finishing)
            fail(Failure::Kind::unexpectedMessage);
        if (acceptedBytes != m_sentAudioBytes)
            fail(Failure::Kind::audioReceiptMismatch);
        m_phase = Phase::finished;
        return Event{.kind = Event::Kind::finished, .segment = {}, .completion = completion};
    case Type::error:
        if (!isIdentifier(code))
            fail(Failure::Kind::malformedMessage);
        fail(Failure::Kind::remote, code);
    }
    fail(Failure::Kind::malformedMessage);
}

bool MeetingAzureRelayProtocol::acceptSegment(const QString& id, const std::optional<QString>& speaker,
                                              const QString& text, std::int64_t start, std::int64_t end)
{
    if (!isIdentifier(id))
        return false;
    if (speaker && !isIdentifier(*speaker))
        return false;
    if (text.trimmed().isEmpty())
        return false;
    const qsizetype textBytes = text.toUtf8().size();
    if (textBytes > maximumSegmentTextBytes)
        return false;
    if (start < 0 || end < start || end > maximumSegmentEndMilliseconds)
        return false;
    if (m_segments.size() >= maximumSegments)
        return false;
    if (m_retainedTextBytes + textBytes > maximumRetainedTextBytes)
        return false;
    if (m_segmentIDs.contains(id))
        return false;
    m_segmentIDs.insert(id);
    const bool unknownSpeaker = !speaker || speaker->toLower() == u"unknown"_s;
    m_segments.push_back(Segment{
        .id = m_track + u':' + id,
        .speakerID = unknownSpeaker ? std::nullopt : std::optional<QString>(m_track + u':' + *speaker),
        .text = text,
        .startMilliseconds = start,
        .endMilliseconds = end,
    });
    m_retainedTextBytes += textBytes;
    return true;
}
