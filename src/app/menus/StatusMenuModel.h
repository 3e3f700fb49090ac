#pragma once
// What the status item shows for the application's state: the symbol and
// tooltip, the status line at the top of the menu, and the enabled state and
// title of each command when its menu is validated.
#include "app/menus/MenuAction.h"
#include "controller/DictationController.h"
#include "onboarding/DictationReadiness.h"

#include <QString>
#include <optional>

namespace StatusMenuModel {

// "sparkles", "waveform", "waveform.and.mic" or "mic.slash"; the tray's
// icons are named after them.
QString symbolName(DictationController::Phase phase, bool hotkeyRunning);
QString toolTip(const QString& controllerStatusLine);

// The readiness decides only while idle.
QString statusTitle(DictationController::Phase phase, bool handsFree, DictationReadiness readiness,
                    const QString& triggerShortName);

struct Validation {
    bool enabled = true;
    std::optional<QString> title;
};
// A build without an update feed shows the update command disabled, saying so.
Validation validate(MenuAction action, DictationController::Phase phase, bool updateReady,
                    bool updatesConfigured = true);

}
