#include "meeting/export/MeetingTranscriptText.h"

#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace MeetingTranscriptText {

namespace {

constexpr int titleLimit = 100;
constexpr int sourceLimit = 70;
constexpr int participantsLimit = 300;
constexpr int aboutLimit = 320;
constexpr int speakerNameLimit = 80;
constexpr qsizetype titleByteLimit = 170;

// UTF-16 offsets where each user-perceived character ends.
QList<qsizetype> characterEnds(const QString& text)
{
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() > 0)
        ends.append(finder.position());
    return ends;
}

QString firstCharacters(const QString& text, int count)
{
    const QList<qsizetype> ends = characterEnds(text);
    if (ends.size() <= count)
        return text;
    return text.left(ends.at(count - 1));
}

// Characters that cannot stand in a file name on the systems a meeting
// folder may be copied to.
bool isUnsafeInFileName(QChar c)
{
    return u"\\/:*?<>|\""_s.contains(c);
}

QString fileNameTitle(const QString& displayName)
{
    QString safe = displayName;
    for (QChar& c : safe) {
        if (isUnsafeInFileName(c))
            c = u'-';
    }
    // Whole characters while the UTF-8 length stays within the limit.
    qsizetype bytes = 0;
    qsizetype kept = 0;
    qsizetype from = 0;
    for (const qsizetype end : characterEnds(safe)) {
        bytes += QStringView(safe).mid(from, end - from).toUtf8().size();
        if (bytes > titleByteLimit)
            break;
        kept = end;
        from = end;
    }
    const QString title = safe.left(kept);
    return title.isEmpty() ? u"Meeting"_s : title;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

}

QString collapsed(const QString& text, int limit)
{
    QStringList pieces;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool space = i == text.size() || text.at(i).isSpace();
        if (space && start >= 0) {
            pieces.append(text.mid(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return firstCharacters(pieces.join(u' '), limit);
}

QString formatDate(const QDateTime& date, const QTimeZone& zone, const QString& format)
{
    const QDateTime local = date.toTimeZone(zone);
    const QDate day = local.date();
    const QTime time = local.time();
    QString out;
    for (qsizetype i = 0; i < format.size();) {
        const QStringView rest = QStringView(format).mid(i);
        if (rest.startsWith(u"yyyy")) {
            out += QStringLiteral("%1").arg(day.year(), 4, 10, QLatin1Char('0'));
            i += 4;
        } else if (rest.startsWith(u"MM")) {
            out += twoDigits(day.month());
            i += 2;
        } else if (rest.startsWith(u"dd")) {
            out += twoDigits(day.day());
            i += 2;
        } else if (rest.startsWith(u"HH")) {
            out += twoDigits(time.hour());
            i += 2;
        } else if (rest.startsWith(u"mm")) {
            out += twoDigits(time.minute());
            i += 2;
        } else if (rest.startsWith(u"ss")) {
            out += twoDigits(time.second());
            i += 2;
        } else if (rest.startsWith(u'Z')) {
            const int offset = zone.offsetFromUtc(date);
            const int minutes = std::abs(offset) / 60;
            out += (offset < 0 ? u"-"_s : u"+"_s) + twoDigits(minutes / 60) + twoDigits(minutes % 60);
            i += 1;
        } else if (rest.startsWith(u'z')) {
            out += zone.abbreviation(date);
            i += 1;
        } else {
            out += format.at(i);
            i += 1;
        }
    }
    return out;
}

Result transcript(const Facts& facts)
{
    const QString title = collapsed(facts.details.title, titleLimit);
    const QString source = collapsed(facts.source, sourceLimit);
    const QString displayName = !title.isEmpty() ? title : !source.isEmpty() ? u"Meeting in "_s + source : u"Meeting"_s;

    QStringList speakers;
    for (const QString& name : facts.speakerNames) {
        const QString kept = collapsed(name, speakerNameLimit);
        if (!kept.isEmpty())
            speakers.append(kept);
    }
    const QString typedParticipants = collapsed(facts.details.participants, participantsLimit);
    const QString participants = !typedParticipants.isEmpty() ? typedParticipants : speakers.join(u", "_s);
    const QString about = collapsed(facts.details.about, aboutLimit);

    QStringList lines;
    lines.append(u"# "_s + formatDate(facts.start, facts.timeZone, u"yyyy-MM-dd HH:mm Z"_s) + u" - "_s + displayName);
    lines.append(u"Recorded: "_s + formatDate(facts.start, facts.timeZone, u"yyyy-MM-dd HH:mm:ss z"_s) + u" ("_s
                 + QString::fromUtf8(facts.timeZone.id()) + u")"_s);
    if (!participants.isEmpty())
        lines.append(u"Participants: "_s + participants);
    if (!about.isEmpty()) {
        lines.append(u"About: "_s + about);
    } else if (facts.descriptionSource) {
        if (const auto description = meetingDescription(*facts.descriptionSource))
            lines.append(u"From the transcript: "_s + *description);
    }
    if (!facts.micSaved)
        lines.append(u"Microphone audio is unavailable."_s);
    if (facts.expectsApp && !facts.cleanApp)
        lines.append(u"Meeting app audio may be partial or unavailable."_s);
    if (facts.warning && !facts.warning->isEmpty())
        lines.append(*facts.warning);

    const QString body = lines.join(u"\n\n"_s) + u"\n\n## Transcript\n\n"_s
        + facts.text.value_or(u"Transcript unavailable."_s) + u"\n"_s;
    return Result{.title = fileNameTitle(displayName), .body = body};
}

}
