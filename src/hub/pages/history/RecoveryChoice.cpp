#include "hub/pages/history/RecoveryChoice.h"

#include "audio/RecordingArchive.h"
#include "product/L10n.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

RecoveryChoice RecoveryChoice::describe(const QString& directory)
{
    RecoveryChoice choice;
    choice.directory = directory;
    const QFileInfo audio(QDir(directory).filePath(u"audio.pcm"_s));
    if (audio.isReadable()) {
        try {
            const RecordingArchive archive(directory, false);
            const auto& manifest = archive.manifest();
            if (manifest.byteCount > 0 && manifest.sampleRate > 0) {
                choice.readable = true;
                choice.date = manifest.created;
                // 16-bit mono: two bytes a sample.
                choice.seconds = double(manifest.byteCount) * 0.5 / manifest.sampleRate;
                return choice;
            }
        } catch (...) {
            // Listed as unreadable below, so its files can still be inspected.
        }
    }
    const QDateTime born = QFileInfo(directory).birthTime();
    if (born.isValid())
        choice.date = born;
    return choice;
}

QString RecoveryChoice::durationText(double seconds)
{
    if (seconds < 60)
        return QString::asprintf("%.1f s", seconds);
    const qint64 whole = qint64(seconds);
    if (whole >= 3600)
        return QString::asprintf("%lld:%02lld:%02lld", whole / 3600, (whole / 60) % 60, whole % 60);
    return QString::asprintf("%lld:%02lld", whole / 60, whole % 60);
}

QString RecoveryChoice::dateText(const std::optional<QDateTime>& date, const QLocale& locale)
{
    if (!date)
        return L10n::show(u"Date unavailable"_s);
    // The locale's own clock: with AM/PM where it uses one.
    const bool twelveHour = locale.timeFormat(QLocale::ShortFormat).contains(u"ap"_s, Qt::CaseInsensitive);
    const QString pattern = twelveHour ? u"MMM d, h:mm:ss AP"_s : u"d MMM, HH:mm:ss"_s;
    return locale.toString(date->toLocalTime(), pattern);
}

QString RecoveryChoice::title(const QLocale& locale) const
{
    const QString date = dateText(this->date, locale);
    if (readable && seconds)
        return date + u" \u00B7 "_s + durationText(*seconds);
    return L10n::show(u"Unreadable recording \u00B7 "_s + date);
}

std::optional<QString> RecoveryChoice::selection(const QList<RecoveryChoice>& choices,
                                                 const std::optional<QString>& current)
{
    for (const RecoveryChoice& choice : choices)
        if (current && choice.directory == *current)
            return current;
    for (const RecoveryChoice& choice : choices)
        if (choice.readable)
            return choice.directory;
    if (!choices.isEmpty())
        return choices.first().directory;
    return std::nullopt;
}
