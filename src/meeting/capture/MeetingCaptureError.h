#pragma once
// Why the meeting application's audio could not be captured, or stopped
// being captured. It carries no user text: the meeting coordinator reports
// every case with its own message. A sound-server failure names the step
// that failed and the server's own reason, for the log.
#include "core/EnumTable.h"

#include <QString>

class MeetingCaptureError {
public:
    enum class Kind {
        soundServer, // a request to the sound server failed
        alreadyRecording, // start while a session runs
        sourceUnavailable, // the application is not running as chosen, or plays nothing we can monitor
        unsupportedFormat, // the monitored stream or a delivered block is not mono 32-bit float
        sourceChanged, // the application quit or was replaced, or its stream changed or went away
        noFrames, // no audio arrived
        droppedFrames, // a block had to be dropped
    };

    MeetingCaptureError(Kind kind)
        : m_kind(kind)
    {
    }
    static MeetingCaptureError soundServer(QString operation, QString reason)
    {
        MeetingCaptureError error(Kind::soundServer);
        error.m_operation = std::move(operation);
        error.m_reason = std::move(reason);
        return error;
    }

    Kind kind() const { return m_kind; }
    const QString& operation() const { return m_operation; }
    const QString& reason() const { return m_reason; }
    // For the log: the kind, and for the sound server the step and reason.
    QString logText() const;

    friend bool operator==(const MeetingCaptureError&, const MeetingCaptureError&) = default;

private:
    Kind m_kind;
    QString m_operation;
    QString m_reason;
};

struct MeetingCaptureErrorKindRow {
    MeetingCaptureError::Kind value;
    QStringView raw; // as the log names it
};

template <>
struct EnumTable<MeetingCaptureError::Kind> {
    using Kind = MeetingCaptureError::Kind;
    static constexpr std::array<MeetingCaptureErrorKindRow, 7> rows{{
        {Kind::soundServer, u"sound server"},
        {Kind::alreadyRecording, u"already recording"},
        {Kind::sourceUnavailable, u"source unavailable"},
        {Kind::unsupportedFormat, u"unsupported format"},
        {Kind::sourceChanged, u"source changed"},
        {Kind::noFrames, u"no frames"},
        {Kind::droppedFrames, u"dropped frames"},
    }};
};
static_assert(enumRowsInDeclarationOrder<MeetingCaptureError::Kind>());
