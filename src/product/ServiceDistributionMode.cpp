#include "product/ServiceDistributionMode.h"

#include "product/SettingsNeighbours.h"

ServiceDistributionMode resolveServiceDistributionMode(const std::optional<QString>& value)
{
    return value == QStringLiteral("personal") ? ServiceDistributionMode::personal
                                               : ServiceDistributionMode::hosted;
}

ServiceDistributionMode bundledServiceDistributionMode()
{
    static const ServiceDistributionMode mode = [] {
        const std::optional<QJsonValue> value =
            SettingsNeighbours::buildInformation(QStringLiteral("TalvenoraServiceMode"));
        if (!value || !value->isString())
            return ServiceDistributionMode::hosted;
        return resolveServiceDistributionMode(value->toString());
    }();
    return mode;
}
