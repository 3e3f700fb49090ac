#pragma once
// The fingerprint of everything that changes what a cleanup would produce:
// early cleanup discards a speculative result made under another one.
#include <QStringList>

class Settings;

namespace CleanupPipeline {
struct SnapshotIdentity {
    QStringList values;
    bool operator==(const SnapshotIdentity&) const = default;
};

SnapshotIdentity snapshotIdentity(const Settings& settings, const QStringList& vocabulary);
}
