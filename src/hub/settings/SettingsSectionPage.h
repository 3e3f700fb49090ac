#pragma once
// The scrolling frame of one settings section: the section's view with the
// page's padding, scrolled once to an anchor a route asked for when that
// anchor belongs to this section, and shown at a host's seeded anchor while
// it is the section the user sees.
#include "hub/window/HubContext.h"
#include "navigation/SettingsSection.h"

#include <QScrollArea>

class PortalModalStack;

class SettingsSectionPage : public QScrollArea {
public:
    SettingsSectionPage(SettingsSection section, const HubContext& context, PortalModalStack& modal,
                        QWidget* parent = nullptr);

    // The view of a section, made for the dialog's context.
    static QWidget* makeSection(SettingsSection section, const HubContext& context, PortalModalStack& modal);

    SettingsSection section() const { return m_section; }
    QWidget* sectionView() const { return m_view; }
    bool isActive() const { return m_active; }
    void setActive(bool active);
    // Scrolls to the navigation's anchor on the next turn when it is this
    // section's, then clears it; an anchor of another section is left alone.
    void scrollToAnchor();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applySeed();

    SettingsSection m_section;
    PortalModalStack& m_modal;
    QWidget* m_view;
    bool m_active = true;
};
