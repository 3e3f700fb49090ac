#pragma once
// The held keys a learning session looks at. Shift has no member: a key
// pressed with shift alone carries an empty set.
#include <QtGlobal>

struct LearnerModifiers {
    enum : quint8 { command = 1, control = 2, option = 4, function = 8 };
    quint8 rawValue = 0;

    bool contains(quint8 member) const { return (rawValue & member) == member && member != 0; }
    bool intersects(quint8 members) const { return (rawValue & members) != 0; }
    friend bool operator==(const LearnerModifiers&, const LearnerModifiers&) = default;
};
