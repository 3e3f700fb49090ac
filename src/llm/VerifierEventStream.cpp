#include "llm/VerifierEventStream.h"

#include "core/text/StrictJson.h"
#include "llm/StreamChunk.h"
#include "llm/VerifierStreamError.h"
#include "product/LLMError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cstring>

namespace {

bool hasPrefix(QByteArrayView line, const char* prefix)
{
    return line.startsWith(QByteArrayView(prefix));
}

// The UTF-8 size of a text, without converting it.
qint64 utf8Size(const QString& text)
{
    qint64 size = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            size += 1;
        else if (u < 0x800)
            size += 2;
        else if (QChar::isHighSurrogate(u))
            size += 4; // with its low half, which adds nothing below
        else if (QChar::isLowSurrogate(u))
            size += 0;
        else
            size += 3;
    }
    return size;
}

QByteArrayView trimmedSpacesAndTabs(QByteArrayView text)
{
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
        text.chop(1);
    return text;
}

}

VerifierEventStream::VerifierEventStream(bool captureRaw)
    : m_captureRaw(captureRaw)
{
}

void VerifierEventStream::feed(char byte)
{
    feedBytes(QByteArrayView(&byte, 1), false);
}

void VerifierEventStream::feed(QByteArrayView data)
{
    feedBytes(data, false);
}

qsizetype VerifierEventStream::feedUntilDone(QByteArrayView data)
{
    return feedBytes(data, true);
}

qsizetype VerifierEventStream::feedBytes(QByteArrayView data, bool stopWhenDone)
{
    // Works a line at a time, but counts and stops exactly as byte-by-byte
    // feeding would: the byte past the limit is refused even mid-line.
    qsizetype consumed = 0;
    while (consumed < data.size()) {
        if (stopWhenDone && m_done)
            return consumed;
        const qsizetype allowed = qsizetype(maxBytes - m_received);
        if (allowed <= 0) {
            ++m_received;
            throw VerifierStreamError::oversized();
        }
        QByteArrayView rest = data.sliced(consumed);
        if (rest.size() > allowed)
            rest = rest.first(allowed);
        const void* feed = std::memchr(rest.data(), '\n', size_t(rest.size()));
        const qsizetype take = feed ? qsizetype(static_cast<const char*>(feed) - rest.data()) + 1 : rest.size();
        const QByteArrayView piece = rest.first(take);
        m_received += take;
        consumed += take;
        if (m_captureRaw)
            m_raw.append(piece);
        if (feed) {
            // A line that arrived whole is handled where it lies, without a copy.
            QByteArrayView line = piece.first(take - 1);
            if (!m_line.isEmpty()) {
                m_line.append(line);
                line = m_line;
            }
            if (line.endsWith('\r'))
                line.chop(1);
            handleLine(line);
            m_line.resize(0);
        } else {
            m_line.append(piece);
        }
    }
    return consumed;
}

void VerifierEventStream::handleLine(QByteArrayView line)
{
    if (line.isEmpty()) {
        dispatchEvent();
        return;
    }
    if (!line.isValidUtf8())
        throw VerifierStreamError::malformed();
    if (line.startsWith(':'))
        return;
    if (hasPrefix(line, "event:")) {
        if (trimmedSpacesAndTabs(line.sliced(6)) == "error")
            m_eventIsError = true;
        return;
    }
    if (hasPrefix(line, "data:")) {
        QByteArrayView payload = line.sliced(5);
        if (payload.startsWith(' '))
            payload = payload.sliced(1);
        if (m_eventLines++ > 0)
            m_event.append('\n');
        m_event.append(payload);
        return;
    }
    if (hasPrefix(line, "id:") || hasPrefix(line, "retry:"))
        return;
    throw VerifierStreamError::malformed();
}

void VerifierEventStream::dispatchEvent()
{
    const bool isError = m_eventIsError;
    const int lines = m_eventLines;
    m_eventIsError = false;
    m_eventLines = 0;
    // However the event ends, it is emptied, keeping its storage for the next.
    struct Emptied {
        QByteArray& event;
        ~Emptied() { event.resize(0); }
    } emptied{m_event};
    const QByteArray& payload = m_event;
    if (isError)
        throw VerifierStreamError::malformed();
    if (lines == 0)
        return;
    if (m_done)
        throw VerifierStreamError::malformed();
    // Every line was checked as UTF-8, so their join is valid too.
    if (payload == "[DONE]") {
        if (!m_stopped)
            throw VerifierStreamError::incomplete();
        m_done = true;
        return;
    }
    auto chunk = StreamChunk::scan(payload);
    if (!chunk) {
        const auto object = StrictJson::parseObject(payload);
        chunk = StreamChunk::fromJson(object.value_or(QJsonObject()), object.has_value());
    }
    handleChunk(*chunk);
}

void VerifierEventStream::handleChunk(const StreamChunk& chunk)
{
    using Kind = StreamChunk::Kind;
    if (chunk.malformed)
        throw VerifierStreamError::malformed();
    ++m_eventCount;
    if (chunk.usage)
        m_metadata.insert(QLatin1String("usage"), *chunk.usage);
    if (chunk.serviceTier)
        m_metadata.insert(QLatin1String("service_tier"), *chunk.serviceTier);
    if (chunk.choiceCount == 0)
        return; // the final usage-only chunk
    if (chunk.choiceCount != 1 || !chunk.choiceShapeOK)
        throw VerifierStreamError::malformed();
    if (chunk.refusal.kind != Kind::absent && chunk.refusal.kind != Kind::null)
        throw LLMError::refused();
    if (chunk.toolCall)
        throw VerifierStreamError::malformed();
    if (chunk.content.kind != Kind::absent && chunk.content.kind != Kind::null) {
        if (m_stopped || chunk.content.kind != Kind::string)
            throw VerifierStreamError::malformed();
        m_content += chunk.content.text;
        m_contentBytes += utf8Size(chunk.content.text);
        if (m_contentBytes > maxContentBytes)
            throw VerifierStreamError::oversized();
    }
    if (chunk.finishReason.kind == Kind::absent || chunk.finishReason.kind == Kind::null)
        return;
    if (m_stopped || chunk.finishReason.kind != Kind::string)
        throw VerifierStreamError::malformed();
    const QString& reason = chunk.finishReason.text;
    if (reason == QLatin1String("stop"))
        m_stopped = true;
    else if (reason == QLatin1String("length"))
        throw LLMError::outputLimit();
    else if (reason == QLatin1String("content_filter"))
        throw LLMError::refused();
    else
        throw VerifierStreamError::malformed();
}

QString VerifierEventStream::finish() const
{
    if (!m_line.isEmpty() || m_eventLines > 0 || !m_stopped || !m_done)
        throw VerifierStreamError::incomplete();
    return m_content;
}
