#pragma once
// What correction learning receives of a delivery: the range the text owns
// and the character count the field should have right after it.
#include "insertion/InsertionTarget.h"
#include "insertion/LearnerCounters.h"
#include "platform/TextRange.h"

struct InsertionReceipt {
    enum class Method { accessibility, paste };

    Method method = Method::paste;
    qint32 processIdentifier = 0;
    std::optional<QString> bundleID;
    AccessibilityElement element;
    std::optional<QString> role;
    std::optional<QString> subrole;
    std::optional<AccessibilityElement> window;
    TextRange selectionBefore;
    qint64 characterCountBefore = 0;
    QString delivered;
    quint64 submittedAtMs = 0;
    LearnerCounters hidCountersAtEnrich;

    TextRange ownedRange() const { return {selectionBefore.location, delivered.size()}; }
    qint64 expectedCountAfter() const { return characterCountBefore - selectionBefore.length + delivered.size(); }

    // "ax" or "paste".
    static QString rawValue(Method method);
    static std::optional<InsertionReceipt> make(Method method, const InsertionTarget& target,
                                                const std::optional<AccessibilityElement>& window,
                                                const QString& delivered, quint64 submittedAtMs,
                                                const std::optional<LearnerCounters>& counters);
};
