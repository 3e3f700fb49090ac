#include "product/ServiceDistributionMode.h"

#include "product/SettingsNeighbours.h"

ServiceDistributionMode resolveServiceDistributionMode(const std::optional<QString>& value)
{
    return value == QStringLiteral("personal") ? ServiceDistributionMode::personal : ServiceDistributionMode::hosted;
}

// Not cached here: the build information is read once by AppBundle::shared(),
// so a test that resets it sees the mode follow.
ServiceDistributionMode bundledServiceDistributionMode()
{
    const std::optional<QJsonValue> value
        = SettingsNeighbours::buildInformation(QStringLiteral("TalvenoraServiceMode"));
    if (!value || !value->isString())
        return ServiceDistributionMode::hosted;
    return resolveServiceDistributionMode(value->toString());
}

bool bundledHostedServiceAddress()
{
    const std::optional<QJsonValue> value = SettingsNeighbours::buildInformation(QStringLiteral("TalvenoraServiceURL"));
    return value && value->isString() && !value->toString().isEmpty();
}
