#pragma once
// An application as the workspace reports it: its process, its identity in
// the product's reverse-domain form, the name shown to the user and the
// folder it was started from (where the Chromium-family test looks), and
// when it was started (which tells a relaunch under the same id apart).
#include <QDateTime>
#include <QString>
#include <optional>

struct RunningApplication {
    qint32 processIdentifier = 0;
    std::optional<QString> bundleIdentifier;
    std::optional<QString> localizedName;
    std::optional<QString> bundlePath;
    std::optional<QDateTime> launchDate;

    friend bool operator==(const RunningApplication&, const RunningApplication&) = default;
};
