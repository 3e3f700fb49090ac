#pragma once
// One saved recording as the saved-recordings card describes it: when it was
// made, how long it is and whether it can be transcribed again. Describing
// reads the folder without taking it over and writes nothing.
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <optional>

struct RecoveryChoice {
    QString directory;
    std::optional<QDateTime> date;
    std::optional<double> seconds;
    bool readable = false;

    // A readable recording has a manifest the archive accepts and audio in
    // "audio.pcm"; anything else is listed unreadable, dated by the folder.
    static RecoveryChoice describe(const QString& directory);
    // "Mar 5, 3:04:05 PM · 12.3 s", or "Unreadable recording · " and the date.
    QString title(const QLocale& locale = QLocale()) const;
    // "12.3 s" under a minute, then "1:00" and from an hour "1:00:00".
    static QString durationText(double seconds);
    static QString dateText(const std::optional<QDateTime>& date, const QLocale& locale);
    // The choice to select after the list changed: the current one while it
    // is listed, else the first readable one, else the first; none when empty.
    static std::optional<QString> selection(const QList<RecoveryChoice>& choices,
                                            const std::optional<QString>& current);
};
