#pragma once
// The client side of the meeting relay's wire protocol for one connection, as
// a plain value with no input or output of its own: the handshake headers
// from a relay ticket, the count of audio bytes sent against the relay's
// limits, every relay text message turned into an event or a failure, and
// the segments accepted so far. The streaming client owns the socket and
// calls this for every step; nothing here is shared between threads.
#include "core/EnumTable.h"
#include "core/error/AppError.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class MeetingAzureRelayProtocol {
public:
    static inline const QString subprotocolName = QStringLiteral("quive-meeting-azure-v1");
    static inline const QString finishMessage = QStringLiteral("{\"type\":\"Finish\"}");
    static constexpr std::int64_t sampleBytesPerSecond = 32'000;
    static constexpr std::int64_t maximumDurationSeconds = 3'480;
    static constexpr std::int64_t maximumAudioBytes = maximumDurationSeconds * sampleBytesPerSecond;
    static constexpr std::int64_t maximumAudioFrameBytes = 3'200;

    static constexpr qsizetype maximumMessageBytes = 65'536;
    static constexpr qsizetype maximumIdentifierBytes = 128;
    static constexpr qsizetype maximumSegmentTextBytes = 16'384;
    static constexpr std::int64_t maximumSegmentEndMilliseconds = maximumDurationSeconds * 1000;
    static constexpr std::size_t maximumSegments = 100'000;
    static constexpr std::int64_t maximumRetainedTextBytes = 16 * 1024 * 1024;
    static constexpr qsizetype maximumTicketBytes = 4'096;

    enum class Phase { awaitingReady, streaming, finishing, finished, failed };

    struct Segment {
        QString id;
        std::optional<QString> speakerID;
        QString text;
        std::int64_t startMilliseconds = 0;
        std::int64_t endMilliseconds = 0;
        bool operator==(const Segment&) const = default;
    };

    enum class Completion { natural, explicitFinish };
    static QString completionRaw(Completion completion);

    struct Event {
        enum class Kind { segment, finished, ready };
        Kind kind = Kind::ready;
        Segment segment;
        Completion completion = Completion::natural;
        bool operator==(const Event& other) const;
    };

    class Failure : public AppError {
    public:
        enum class Kind {
            remote,
            invalidToken,
            invalidAudio,
            malformedMessage,
            unexpectedMessage,
            audioReceiptMismatch
        };
        explicit Failure(Kind kind, QString remoteCode = {});
        Kind kind() const { return m_kind; }
        // The relay's own error code; only `remote` carries one.
        const QString& remoteCode() const { return m_remoteCode; }
        static QString userTextOf(Kind kind);

    private:
        Kind m_kind;
        QString m_remoteCode;
    };

    explicit MeetingAzureRelayProtocol(QString track);

    // The two handshake headers for a relay ticket; throws invalidToken.
    static QMap<QString, QString> headers(const QString& bearerToken);

    // Accounts one binary audio message about to be sent. Throws
    // unexpectedMessage outside `streaming`, invalidAudio for a size the relay
    // refuses; a throw changes nothing.
    void recordAudioSent(qint64 byteCount);
    // Moves to `finishing` and returns the finish message; throws
    // unexpectedMessage outside `streaming`.
    QString requestFinish();
    // One text message from the relay: the event it carries, or a Failure.
    Event receive(const QString& message);

    const QString& track() const { return m_track; }
    Phase phase() const { return m_phase; }
    std::int64_t sentAudioBytes() const { return m_sentAudioBytes; }
    std::int64_t retainedTextBytes() const { return m_retainedTextBytes; }
    const std::vector<Segment>& segments() const { return m_segments; }

    // Bytes A-Z, a-z, 0-9, ".", "_" and "-", 1 to 128 of them.
    static bool isIdentifier(const QString& text);

private:
    Event decode(const QByteArray& bytes);
    [[noreturn]] void fail(Failure::Kind kind, QString remoteCode = {});
    bool acceptSegment(const QString& id, const std::optional<QString>& speaker, const QString& text,
                       std::int64_t start, std::int64_t end);

    QString m_track;
    Phase m_phase = Phase::awaitingReady;
    std::int64_t m_sentAudioBytes = 0;
    std::int64_t m_retainedTextBytes = 0;
    QSet<QString> m_segmentIDs;
    std::vector<Segment> m_segments;
};

struct MeetingRelayCompletionRow {
    MeetingAzureRelayProtocol::Completion value;
    QStringView raw; // the relay's own spelling
};

template <>
struct EnumTable<MeetingAzureRelayProtocol::Completion> {
    using Completion = MeetingAzureRelayProtocol::Completion;
    static constexpr std::array<MeetingRelayCompletionRow, 2> rows{{
        {Completion::natural, u"natural"},
        {Completion::explicitFinish, u"explicit"},
    }};
};
static_assert(enumRowsInDeclarationOrder<MeetingAzureRelayProtocol::Completion>());

struct MeetingRelayFailureKindRow {
    MeetingAzureRelayProtocol::Failure::Kind value;
    QStringView raw;
    QStringView userText;
};

template <>
struct EnumTable<MeetingAzureRelayProtocol::Failure::Kind> {
    using Kind = MeetingAzureRelayProtocol::Failure::Kind;
    static constexpr std::array<MeetingRelayFailureKindRow, 6> rows{{
        {Kind::remote, u"remote", u"The speaker transcription service ended with an error."},
        {Kind::invalidToken, u"invalidToken", u"The speaker transcription connection could not be authorized."},
        {Kind::invalidAudio, u"invalidAudio", u"The speaker transcription session received an invalid audio frame."},
        {Kind::malformedMessage, u"malformedMessage",
         u"The speaker transcription service returned an unexpected response."},
        {Kind::unexpectedMessage, u"unexpectedMessage",
         u"The speaker transcription service returned an unexpected response."},
        {Kind::audioReceiptMismatch, u"audioReceiptMismatch",
         u"The service ended before finalizing all of the transcription."},
    }};
};
static_assert(enumRowsInDeclarationOrder<MeetingAzureRelayProtocol::Failure::Kind>());
