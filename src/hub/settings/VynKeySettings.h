#pragma once
// The rewrite-check service's block among the personal provider keys: the
// field for its API key (kept under the key-store account "orvalis") and a
// switch for whether the service is used once a key is saved. The switch and
// the key are independent: neither moves the other. Inside the settings
// dialog it is drawn as the dialog's rows; elsewhere (the onboarding's
// connection card) in the older card design, with that design's row and
// switch.
#include "hub/settings/SettingsLook.h"

#include <QWidget>

class PortalSwitch;
class Settings;

class VynKeySettings : public QWidget {
public:
    // The help of the key field, in the interface language of its first use.
    static const QString& help();

    // `keyField` is the key field for that account, made in the same look;
    // null leaves its place empty. The block takes it.
    VynKeySettings(Settings& settings, QWidget* keyField, SettingsLook look = SettingsLook::hub,
                   QWidget* parent = nullptr);

    PortalSwitch* useSwitch() const { return m_use; }

private:
    Settings& m_settings;
    PortalSwitch* m_use;
};
