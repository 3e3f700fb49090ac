#pragma once
// The snapshot the status menu is built from, filled each time it opens.
#include "controller/DictationController.h"

#include <QString>

struct StatusState {
    QString statusTitle;
    bool hotkeyRunning = false;
    bool accessibilityGranted = false;
    DictationController::Phase phase = DictationController::Phase::idle;
    bool recoveryAvailable = false;
    QString translationLanguageNative;
    bool updateReady = false;
    bool hasDrafts = false;
    bool meetingDetailsAvailable = false;

    friend bool operator==(const StatusState&, const StatusState&) = default;
};
