#pragma once
// The two texts a sealed meeting folder needs: a title that can name the
// folder, and the whole of its transcript.md. With no about text typed, one
// sentence of the transcript may stand in as the meeting's description,
// chosen by a small extractive rule over sentences and content words. Pure
// functions: no file is touched.
#include "meeting/export/MeetingExportDetails.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <optional>

namespace MeetingTranscriptText {

struct Facts {
    QDateTime start;
    QTimeZone timeZone;
    // The meeting application's name; may be empty.
    QString source;
    MeetingExportDetails details;
    // The transcript as it is to appear; none writes "Transcript unavailable.".
    std::optional<QString> text;
    QStringList speakerNames;
    std::optional<QString> warning;
    bool micSaved = false;
    bool expectsApp = false;
    bool cleanApp = false;
    // The plain transcript a description may be drawn from.
    std::optional<QString> descriptionSource;
};

struct Result {
    QString title;
    QString body;
};

Result transcript(const Facts& facts);
std::optional<QString> meetingDescription(const QString& text);

// Formats with the fixed POSIX conventions in `zone`. Understands the pattern
// letters yyyy MM dd HH mm ss, Z (offset as sign and four digits) and z (the
// zone's short name); other characters are copied.
QString formatDate(const QDateTime& date, const QTimeZone& zone, const QString& format);

// Whitespace-separated pieces joined by single spaces, cut to `limit`
// user-perceived characters.
QString collapsed(const QString& text, int limit);

}
