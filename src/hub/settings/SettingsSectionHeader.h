#pragma once
// The heading of a settings section: the section's title, and under it an
// optional lead text (shown as given) that may stand for a catalogue control.
#include "hub/settings/SettingsControl.h"

#include <QWidget>

class PortalText;

class SettingsSectionHeader : public QWidget {
public:
    SettingsSectionHeader(SettingsSection section, const std::optional<QString>& lead = std::nullopt,
                          std::optional<SettingsControl> leadControl = std::nullopt, QWidget* parent = nullptr);

    PortalText* leadText() const { return m_lead; }

private:
    PortalText* m_lead = nullptr;
};
