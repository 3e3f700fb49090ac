#pragma once
// How the application was asked to start: the simulation and mock modes, the
// UI-test mode and the window "--show" asks for. Fixed for the process.
#include <QString>
#include <QStringList>
#include <optional>

struct AppLaunchOptions {
    bool simulate = false;
    bool mock = false;
    bool uiTesting = false;
    // The value after the first "--show"; none when "--show" is last.
    std::optional<QString> showAtLaunch;

    // `arguments` as the launch guard accepted them; `processArguments` the
    // process's own list, where "--ui-test" is looked for.
    static AppLaunchOptions read(const QStringList& arguments, const QStringList& processArguments);

    // A launch in none of the simulation, mock and UI-test modes.
    bool realApp() const { return !simulate && !mock && !uiTesting; }
};
