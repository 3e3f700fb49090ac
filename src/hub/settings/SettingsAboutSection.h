#pragma once
// The About section: the installed version with the update actions and
// switches (following the updater's state), a notice when other installed
// copies need attention, the help entries and the version footer.
#include "hub/window/HubContext.h"

#include <QWidget>

class PortalModalPresenter;
class PortalPill;
class PortalSwitch;
class QVBoxLayout;
class SettingsRow;

class SettingsAboutSection : public QWidget {
public:
    SettingsAboutSection(const HubContext& context, PortalModalPresenter* modal, QWidget* parent = nullptr);

    static inline const QString fnGuideSheet = QStringLiteral("settings-about-fn-guide");

    PortalPill* restartButton() const { return m_restart; }
    PortalPill* checkButton() const { return m_check; }
    PortalSwitch* autoCheckSwitch() const { return m_autoCheck; }
    PortalSwitch* autoDownloadSwitch() const { return m_autoDownload; }
    SettingsRow* versionRow() const { return m_versionRow; }

    // Takes the updater's state again.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    HubContext m_context;
    PortalModalPresenter* m_modal;
    QVBoxLayout* m_noticeSlot = nullptr;
    QWidget* m_notice = nullptr;
    SettingsRow* m_versionRow = nullptr;
    PortalPill* m_restart = nullptr;
    PortalPill* m_check = nullptr;
    PortalSwitch* m_autoCheck = nullptr;
    PortalSwitch* m_autoDownload = nullptr;
};
