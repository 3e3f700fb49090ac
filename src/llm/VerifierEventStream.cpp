#include "llm/VerifierEventStream.h"

#include "llm/VerifierStreamError.h"
#include "product/LLMError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cstring>

namespace {

bool hasPrefix(const QByteArray& line, const char* prefix)
{
    return line.startsWith(QByteArrayView(prefix));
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
            m_line.append(piece.first(take - 1));
            if (m_line.endsWith('\r'))
                m_line.chop(1);
            handleLine();
            m_line.clear();
        } else {
            m_line.append(piece);
        }
    }
    return consumed;
}

void VerifierEventStream::handleLine()
{
    if (m_line.isEmpty()) {
        dispatchEvent();
        return;
    }
    if (!QByteArrayView(m_line).isValidUtf8())
        throw VerifierStreamError::malformed();
    if (m_line.startsWith(':'))
        return;
    if (hasPrefix(m_line, "event:")) {
        if (trimmedSpacesAndTabs(QByteArrayView(m_line).sliced(6)) == "error")
            m_eventIsError = true;
        return;
    }
    if (hasPrefix(m_line, "data:")) {
        QByteArrayView payload = QByteArrayView(m_line).sliced(5);
        if (payload.startsWith(' '))
            payload = payload.sliced(1);
        m_event.append(payload.toByteArray());
        return;
    }
    if (hasPrefix(m_line, "id:") || hasPrefix(m_line, "retry:"))
        return;
    throw VerifierStreamError::malformed();
}

void VerifierEventStream::dispatchEvent()
{
    const bool isError = m_eventIsError;
    m_eventIsError = false;
    if (isError) {
        m_event.clear();
        throw VerifierStreamError::malformed();
    }
    if (m_event.isEmpty())
        return;
    if (m_done) {
        m_event.clear();
        throw VerifierStreamError::malformed();
    }
    QByteArray payload = m_event.size() == 1 ? m_event.front() : m_event.join('\n');
    m_event.clear();
    if (!QByteArrayView(payload).isValidUtf8())
        throw VerifierStreamError::malformed();
    if (payload == "[DONE]") {
        if (!m_stopped)
            throw VerifierStreamError::incomplete();
        m_done = true;
        return;
    }
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson(payload, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw VerifierStreamError::malformed();
    handleChunk(document.object());
}

void VerifierEventStream::handleChunk(const QJsonObject& chunk)
{
    if (chunk.contains(QLatin1String("error")))
        throw VerifierStreamError::malformed();
    const auto choicesValue = chunk.value(QLatin1String("choices"));
    if (!choicesValue.isArray())
        throw VerifierStreamError::malformed();
    const QJsonArray choices = choicesValue.toArray();
    for (const auto& choice : choices)
        if (!choice.isObject())
            throw VerifierStreamError::malformed();
    ++m_eventCount;
    const auto usage = chunk.value(QLatin1String("usage"));
    if (usage.isObject())
        m_metadata.insert(QLatin1String("usage"), usage);
    const auto tier = chunk.value(QLatin1String("service_tier"));
    if (tier.isString())
        m_metadata.insert(QLatin1String("service_tier"), tier);
    if (choices.isEmpty())
        return; // the final usage-only chunk
    if (choices.size() != 1)
        throw VerifierStreamError::malformed();
    const QJsonObject choice = choices.first().toObject();
    const auto index = choice.value(QLatin1String("index"));
    const auto delta = choice.value(QLatin1String("delta"));
    if (!index.isDouble() || index.toDouble() != 0 || !delta.isObject())
        throw VerifierStreamError::malformed();
    handleDelta(delta.toObject());
    const auto finishReason = choice.value(QLatin1String("finish_reason"));
    if (finishReason.isUndefined() || finishReason.isNull())
        return;
    if (m_stopped || !finishReason.isString())
        throw VerifierStreamError::malformed();
    const QString reason = finishReason.toString();
    if (reason == QLatin1String("stop"))
        m_stopped = true;
    else if (reason == QLatin1String("length"))
        throw LLMError::outputLimit();
    else if (reason == QLatin1String("content_filter"))
        throw LLMError::refused();
    else
        throw VerifierStreamError::malformed();
}

void VerifierEventStream::handleDelta(const QJsonObject& delta)
{
    const auto refusal = delta.value(QLatin1String("refusal"));
    if (!refusal.isUndefined() && !refusal.isNull())
        throw LLMError::refused();
    if (delta.contains(QLatin1String("tool_calls")) || delta.contains(QLatin1String("function_call")))
        throw VerifierStreamError::malformed();
    const auto content = delta.value(QLatin1String("content"));
    if (content.isUndefined() || content.isNull())
        return;
    if (m_stopped || !content.isString())
        throw VerifierStreamError::malformed();
    const QString text = content.toString();
    m_content += text;
    m_contentBytes += text.toUtf8().size();
    if (m_contentBytes > maxContentBytes)
        throw VerifierStreamError::oversized();
}

QString VerifierEventStream::finish() const
{
    if (!m_line.isEmpty() || !m_event.isEmpty() || !m_stopped || !m_done)
        throw VerifierStreamError::incomplete();
    return m_content;
}
