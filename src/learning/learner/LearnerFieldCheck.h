#pragma once
// Whether the focus is still on the very field that received a dictation;
// otherwise a short word why: "app", "read-error", "focus", "window",
// "destroyed", "secure" or "role".
#include <QString>

struct LearnerFieldCheck {
    bool isSame = false;
    QString reason;

    static LearnerFieldCheck same() { return {true, {}}; }
    static LearnerFieldCheck changed(const QString& why) { return {false, why}; }
    friend bool operator==(const LearnerFieldCheck&, const LearnerFieldCheck&) = default;
};
