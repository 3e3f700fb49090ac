#include "insertion/InsertionTarget.h"

#include "platform/AccessibilityNames.h"

bool InsertionTarget::isSecure() const
{
    return role == AccessibilityNames::secureTextField || subrole == AccessibilityNames::secureTextField;
}

QString InsertionTarget::displayName() const
{
    return TextInserter::displayName(bundleID, appName);
}

QString InsertionTarget::diagnostic() const
{
    const QString dash = QStringLiteral("-");
    return bundleID.value_or(QStringLiteral("?")) + u'[' + role.value_or(dash) + u'/' + subrole.value_or(dash) + u']';
}

QString TextInserter::displayName(const std::optional<QString>& bundleID, const std::optional<QString>& localizedName)
{
    // This assistant's localized name differs from the name its users know it by.
    if (bundleID == QStringLiteral("com.openai.virad"))
        return QStringLiteral("Virad");
    if (localizedName && !localizedName->isEmpty())
        return *localizedName;
    if (bundleID)
        return *bundleID;
    return QStringLiteral("another app");
}
