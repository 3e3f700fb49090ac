#pragma once
// The settings overlay of the main window: the section list beside the page
// of the selected section, and a close button. The dialog owns no selection:
// the section, the anchor and every close live in the window's modal stack,
// and the dialog follows them. It moves through the sections with the arrow
// keys, keeps the Account page alive once shown (so a key typed there
// survives a visit elsewhere), returns to it when a close is refused for its
// unsaved text, and stops the microphone test on every change of section and
// when it goes away.
#include "hub/window/HubContext.h"
#include "navigation/SettingsSection.h"

#include <QPointer>
#include <QWidget>

#include <map>

class IconButton;
class PortalModalStack;
class SettingsNavItem;
class SettingsSectionPage;

class SettingsDialog : public QWidget {
public:
    SettingsDialog(const HubContext& context, PortalModalStack& modal, QWidget* parent = nullptr);
    ~SettingsDialog() override;

    // Moves the selection by `offset` sections, clamped; handled also at an end.
    bool move(int offset);

    SettingsNavItem* navItem(SettingsSection section) const { return m_items.at(section); }
    // The page the user sees.
    SettingsSectionPage* currentPage() const;
    // The Account page while it is mounted.
    SettingsSectionPage* accountPage() const { return m_account; }
    IconButton* closeButton() const { return m_close; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void follow();
    void showSection(SettingsSection section);
    void stopMicTest();

    HubContext m_context;
    PortalModalStack& m_modal;
    std::map<SettingsSection, SettingsNavItem*> m_items;
    QWidget* m_content;
    SettingsSectionPage* m_account = nullptr;
    QPointer<SettingsSectionPage> m_page;
    IconButton* m_close;
    SettingsSection m_section;
    int m_anchorRequest;
    int m_draftRefusals;
    bool m_focusPlaced = false;
};
