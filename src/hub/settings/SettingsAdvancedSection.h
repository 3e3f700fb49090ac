#pragma once
// The Advanced section: the rewrite mode again, the speed options of the
// chosen mode (only for the modes that call the model), and the OpenAI
// priority tier while the user's own connection is in use.
#include "hub/window/HubContext.h"

#include <QWidget>

class PortalSwitch;
class SettingsGroup;
class SettingsRewriteModePicker;
class SettingsRow;

class SettingsAdvancedSection : public QWidget {
public:
    explicit SettingsAdvancedSection(const HubContext& context, QWidget* parent = nullptr);

    PortalSwitch* skipSwitch() const { return m_skip; }
    PortalSwitch* compactSwitch() const { return m_compact; }
    PortalSwitch* secondCheckSwitch() const { return m_secondCheck; }
    PortalSwitch* prioritySwitch() const { return m_priority; }
    SettingsRewriteModePicker* modePicker() const { return m_picker; }

private:
    void refresh();

    HubContext m_context;
    SettingsRow* m_modeRow = nullptr;
    SettingsRewriteModePicker* m_picker = nullptr;
    SettingsGroup* m_speed = nullptr;
    SettingsRow* m_skipRow = nullptr;
    SettingsRow* m_compactRow = nullptr;
    SettingsRow* m_secondCheckRow = nullptr;
    SettingsGroup* m_connection = nullptr;
    PortalSwitch* m_skip = nullptr;
    PortalSwitch* m_compact = nullptr;
    PortalSwitch* m_secondCheck = nullptr;
    PortalSwitch* m_priority = nullptr;
};
