#pragma once
// The settings and live facts that decide which catalogue controls a section
// shows, condensed into flags and the dictation mode. Built from the settings
// object and eight facts its caller knows (the account, the system, the
// updater), or stated field by field in tests and snapshots.
#include "product/DictationMode.h"

#include <QStringList>

class Settings;

struct SettingsControlState {
    bool usesTalvenoraAccount = true;
    bool offersHostedService = false;
    bool usesHostedService = false;
    bool cleanupModelIsAuto = true;
    bool needsOtherProviderKeys = false;
    bool triggerIsFn = true;
    bool fnKeyAssignedBySystem = false;
    bool doubleTapTranslates = true;
    bool updateReady = false;
    bool launchNeedsApproval = false;
    bool launchFailed = false;
    bool dictationModeIsLocal = false;
    DictationMode dictationMode = DictationMode::rewrite;
    bool chineseSelected = false;
    bool signedIn = false;
    bool accountChanging = false;
    bool installedCopiesNeedAttention = false;

    struct LiveFacts {
        bool signedIn = false;
        bool accountChanging = false;
        bool needsOtherProviderKeys = false;
        bool fnKeyAssignedBySystem = false;
        bool updateReady = false;
        bool launchNeedsApproval = false;
        bool launchFailed = false;
        bool installedCopiesNeedAttention = false;
    };

    static SettingsControlState from(const Settings& settings, const LiveFacts& facts);
    // Whether a code begins with "zh" or is "yue".
    static bool includesChinese(const QStringList& codes);

    // Neither the maker's account nor the hosted service: the user's own keys.
    bool showsOwnKeys() const { return !usesHostedService && !usesTalvenoraAccount; }

    bool operator==(const SettingsControlState&) const = default;
};
