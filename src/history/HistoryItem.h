#pragma once
// One saved dictation, as the history file stores it.
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

struct HistoryItem {
    QString id; // a new UUID per dictation; the store does not enforce uniqueness
    QDateTime date; // when the text was delivered (UTC)
    QString raw; // the transcript before cleanup ("What you said")
    QString text; // the delivered text
    QString mode; // a dictation mode's raw value, or "translate→" + a language code
    QString engine; // the speech-to-text engine; empty when there was no session
    std::optional<QString> app; // the application it was typed into
    double seconds = 0; // recording length; 0 when unknown
    qint64 latencyMs = 0; // from the trigger's release to the typed text

    bool operator==(const HistoryItem&) const = default;

    // How the item's date is stored in the file.
    enum class DateForm {
        iso, // "2026-10-12T08:30:00Z", whole seconds in UTC
        legacy, // seconds since 2001-01-01 00:00:00 UTC, a JSON number
    };

    // The stored object: every field under its own name, `app` left out
    // when absent. A recording length that is not finite is stored as 0
    // (JSON has no form for it).
    QJsonObject toJson() const;
    // The item of a stored object, or nothing when a required field is
    // missing or of the wrong type. Unknown keys are ignored; a null `app`
    // reads as none.
    static std::optional<HistoryItem> fromJson(const QJsonObject& object, DateForm form);
};
