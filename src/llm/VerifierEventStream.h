#pragma once
// The strict, bounded parser of a streamed chat-completion answer (server-sent
// events). It accepts exactly the chunk shapes a plain text answer produces,
// collects the text and the usage and tier metadata, and refuses anything
// else with VerifierStreamError (or LLMError for a refusal or the output
// limit). Memory stays bounded: at most `maxBytes` are fed in total and the
// answer may hold at most `maxContentBytes` of UTF-8.
//
// Only a line feed ends a line, and a line is decoded only once complete, so a
// character split across two network reads arrives intact.
#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QString>

struct StreamChunk;

class VerifierEventStream {
public:
    static constexpr qint64 maxBytes = 262144;
    static constexpr qint64 maxContentBytes = 65536;

    explicit VerifierEventStream(bool captureRaw = false);

    void feed(char byte);
    // Exactly as feeding every byte in turn; stops at the first error.
    void feed(QByteArrayView data);
    // Feeds bytes until the end marker has been accepted and returns how many
    // it consumed, so a reader can stop without waiting for the connection
    // to close (nothing after the marker is looked at).
    qsizetype feedUntilDone(QByteArrayView data);
    // The answer, once the "stop" chunk and the end marker have arrived and
    // nothing is pending; otherwise VerifierStreamError::incomplete.
    QString finish() const;

    bool done() const { return m_done; }
    const QString& content() const { return m_content; }
    // The last "usage" object and "service_tier" string seen.
    const QJsonObject& metadata() const { return m_metadata; }
    qint64 eventCount() const { return m_eventCount; }
    // Every byte fed, when constructed with captureRaw.
    const QByteArray& raw() const { return m_raw; }

private:
    qsizetype feedBytes(QByteArrayView data, bool stopWhenDone);
    void handleLine(QByteArrayView line);
    void dispatchEvent();
    void handleChunk(const StreamChunk& chunk);

    QByteArray m_line;
    // The current event's data lines, joined with line feeds as they come.
    QByteArray m_event;
    int m_eventLines = 0;
    bool m_eventIsError = false;
    qint64 m_received = 0;
    QString m_content;
    qint64 m_contentBytes = 0;
    QJsonObject m_metadata;
    bool m_stopped = false;
    bool m_done = false;
    qint64 m_eventCount = 0;
    QByteArray m_raw;
    bool m_captureRaw = false;
};
