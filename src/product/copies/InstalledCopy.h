#pragma once
// One copy of the application's executable: its path (the canonical path
// for other copies, the path the system reports for the running one) and its
// version when it can be read.
#include <QString>
#include <optional>

struct InstalledCopy {
    QString path;
    std::optional<QString> version;

    friend bool operator==(const InstalledCopy&, const InstalledCopy&) = default;
};
