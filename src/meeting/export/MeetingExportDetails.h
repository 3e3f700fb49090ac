#pragma once
// What the user typed about one meeting: its title (names the folder and
// heads the transcript), participants and an about text. It reaches the
// meeting folder only through transcript.md.
#include <QJsonObject>
#include <QString>
#include <optional>

struct MeetingExportDetails {
    QString title;
    QString participants;
    QString about;

    bool operator==(const MeetingExportDetails&) const = default;

    QJsonObject toJson() const;
    // None unless all three keys hold strings.
    static std::optional<MeetingExportDetails> fromJson(const QJsonObject& object);
};
