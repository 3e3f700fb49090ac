#pragma once
// What the field watcher of correction learning receives of a delivery; made
// only for the roles it can follow.
#include "insertion/InsertionReceipt.h"

#include <QSet>

struct WatchDelivery {
    InsertionReceipt::Method method = InsertionReceipt::Method::paste;
    qint32 processIdentifier = 0;
    std::optional<QString> bundleID;
    AccessibilityElement element;
    std::optional<QString> role;
    std::optional<QString> subrole;
    std::optional<AccessibilityElement> window;
    QString delivered;
    quint64 submittedAtMs = 0;
    std::optional<TextRange> selectionBefore;
    bool isChromiumFamily = false;
    bool recreatedField = false;

    static const QSet<QString>& watchedRoles();
    static std::optional<WatchDelivery> make(InsertionReceipt::Method method, const InsertionTarget& target,
                                             const std::optional<AccessibilityElement>& window,
                                             const QString& delivered, quint64 submittedAtMs, bool recreatedField);
};
