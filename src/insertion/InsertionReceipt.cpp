#include "insertion/InsertionReceipt.h"
#include "insertion/WatchDelivery.h"

QString InsertionReceipt::rawValue(Method method)
{
    return method == Method::accessibility ? QStringLiteral("ax") : QStringLiteral("paste");
}

std::optional<InsertionReceipt> InsertionReceipt::make(Method method, const InsertionTarget& target,
                                                       const std::optional<AccessibilityElement>& window,
                                                       const QString& delivered, quint64 submittedAtMs,
                                                       const std::optional<LearnerCounters>& counters)
{
    if (!counters || !target.processIdentifier || !target.element || target.isSecure())
        return std::nullopt;
    if (!target.selectionLocation || *target.selectionLocation < 0 || target.selectedLength < 0)
        return std::nullopt;
    if (!target.characterCount || *target.characterCount < *target.selectionLocation + target.selectedLength)
        return std::nullopt;
    if (delivered.isEmpty())
        return std::nullopt;
    return InsertionReceipt{method,
                            *target.processIdentifier,
                            target.bundleID,
                            *target.element,
                            target.role,
                            target.subrole,
                            window,
                            {*target.selectionLocation, target.selectedLength},
                            *target.characterCount,
                            delivered,
                            submittedAtMs,
                            *counters};
}

const QSet<QString>& WatchDelivery::watchedRoles()
{
    static const QSet<QString> roles{QStringLiteral("AXTextArea"), QStringLiteral("AXTextField"),
                                     QStringLiteral("AXComboBox")};
    return roles;
}

std::optional<WatchDelivery> WatchDelivery::make(InsertionReceipt::Method method, const InsertionTarget& target,
                                                 const std::optional<AccessibilityElement>& window,
                                                 const QString& delivered, quint64 submittedAtMs, bool recreatedField)
{
    if (!target.processIdentifier || !target.element || target.isSecure() || !target.role
        || !watchedRoles().contains(*target.role) || delivered.isEmpty())
        return std::nullopt;
    std::optional<TextRange> selection;
    if (target.selectionLocation && *target.selectionLocation >= 0 && target.selectedLength >= 0)
        selection = TextRange{*target.selectionLocation, target.selectedLength};
    return WatchDelivery{method,
                         *target.processIdentifier,
                         target.bundleID,
                         *target.element,
                         target.role,
                         target.subrole,
                         window,
                         delivered,
                         submittedAtMs,
                         selection,
                         target.isChromiumFamily,
                         recreatedField};
}
