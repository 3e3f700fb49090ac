#include "app/AppLaunchOptions.h"

AppLaunchOptions AppLaunchOptions::read(const QStringList& arguments, const QStringList& processArguments)
{
    AppLaunchOptions options;
    options.simulate = arguments.contains(QStringLiteral("--simulate"));
    options.mock = arguments.contains(QStringLiteral("--mock"));
    options.uiTesting = processArguments.contains(QStringLiteral("--ui-test"));
    const qsizetype show = arguments.indexOf(QStringLiteral("--show"));
    if (show >= 0 && show + 1 < arguments.size())
        options.showAtLaunch = arguments[show + 1];
    return options;
}
