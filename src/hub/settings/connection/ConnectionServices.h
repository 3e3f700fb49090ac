#pragma once
// What the connection settings are built from: the settings they choose in,
// the controller whose busy state they follow (none in previews: never busy),
// the account and hosted service (null: the process's), the preview values
// that override them, and how key fields and browser pages are made.
#include "hub/settings/SettingsLook.h"
#include "hub/settings/keys/KeyFieldTarget.h"
#include "hub/window/PortalPreviewState.h"

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class DictationController;
class HostedService;
class QWidget;
class Settings;
class TalvenoraAccount;

struct ConnectionServices {
    Settings* settings = nullptr;
    DictationController* controller = nullptr;
    TalvenoraAccount* account = nullptr;
    HostedService* hosted = nullptr;
    PortalPreviewState preview;
    bool uiTesting = false;
    // The code of a sign-in the fixture says is waiting in the browser (never shown).
    std::optional<QString> pendingSignInCode;
    // The field of one provider key in a look; null: no key fields (their places stay empty).
    std::function<QWidget*(const KeyFieldTarget&, SettingsLook)> keyField;
    // The rewrite-check block with its key field in a look; null: none.
    std::function<QWidget*(SettingsLook)> vynSettings;
    // Whether an Anthropic key is available (Auto then means Claude).
    std::function<bool()> hasAnthropicKey = [] { return false; };
    // Null: the desktop's browser.
    std::function<void(const QUrl&)> openPage;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
};
