#include "app/LaunchRouting.h"

LaunchWindow LaunchRouting::decide(const AppLaunchOptions& options, const Facts& facts)
{
    using Kind = LaunchWindow::Kind;
    if (options.uiTesting && !options.showAtLaunch)
        return {Kind::mainWindow, SettingsTab::dictation};
    if (options.showAtLaunch) {
        const QString& show = *options.showAtLaunch;
        if (show == u"none")
            return {Kind::none};
        if (show == u"onboarding")
            return {Kind::onboarding};
        return {Kind::mainWindow, fromRaw<SettingsTab>(show).value_or(SettingsTab::home)};
    }
    if (!facts.hasCompletedSetup && !options.simulate && !options.mock)
        return {Kind::onboarding};
    if (facts.accessibilityGranted && facts.microphoneAuthorized && facts.hasAnyKeys)
        return {Kind::none};
    if (options.simulate || options.mock)
        return {Kind::none};
    return {Kind::mainWindow, SettingsTab::setup};
}
