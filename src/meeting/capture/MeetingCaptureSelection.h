#pragma once
// The meeting application the user chose: its process, identity and launch
// date, which together tell the chosen process from one relaunched under the
// same id. For Google Chrome it also keeps the folder its executable lies in:
// Chrome plays its sound from helper processes of its own.
#include "meeting/capture/MeetingCaptureError.h"
#include "platform/RunningApplication.h"

#include <QDateTime>
#include <QString>
#include <optional>

struct MeetingCaptureSelection {
    static inline const QString chromeIdentifier = QStringLiteral("com.google.Chrome");

    qint32 processIdentifier = 0;
    QString bundleIdentifier;
    QDateTime launchDate;
    std::optional<QString> chromeBundlePath;

    // Throws sourceUnavailable for no application (it has ended), an id of 0
    // or less or this process's own, or one without an identity or launch date.
    static MeetingCaptureSelection make(const std::optional<RunningApplication>& application, qint32 ownProcess);
    // Whether `application` is still the chosen one: same process, identity
    // and launch date, and running.
    bool matches(const std::optional<RunningApplication>& application) const;
};
