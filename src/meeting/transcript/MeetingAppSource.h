#pragma once
// A running application offered as a meeting's second audio source: its id
// (the process id in decimal) and its display name.
#include <QHashFunctions>
#include <QString>

struct MeetingAppSource {
    QString id;
    QString name;
    bool operator==(const MeetingAppSource&) const = default;
};

inline size_t qHash(const MeetingAppSource& source, size_t seed = 0)
{
    return qHashMulti(seed, source.id, source.name);
}
