#pragma once
// The General section: the trigger shortcut with its hints and the Fn key's
// setup, the paste-last shortcut, launch at login, the interface language and
// the recording sounds. Switches and selects write the settings at once; the
// hints follow the trigger key, double-press translation and its target.
#include "hub/window/HubContext.h"

#include <QWidget>

class PillSelect;
class PortalModalPresenter;
class PortalSwitch;
class SettingsNote;

class SettingsGeneralSection : public QWidget {
public:
    SettingsGeneralSection(const HubContext& context, PortalModalPresenter* modal, QWidget* parent = nullptr);

    static inline const QString fnGuideSheet = QStringLiteral("settings-fn-guide");

    // The sentence naming the translation target of a double press.
    static QString translateHint(const QString& translationLanguage);

    PortalSwitch* pasteLastSwitch() const { return m_pasteLast; }
    PortalSwitch* launchSwitch() const { return m_launch; }
    PillSelect* soundSelect() const { return m_sound; }
    QString loginError() const { return m_loginError; }

    // Flips launch at login as the switch does.
    void setLaunchAtLogin(bool on);
    // Reads the login item's state from the system again.
    void refreshLogin();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void showLogin();

    HubContext m_context;
    PortalModalPresenter* m_modal;
    bool m_launchAtLogin = false;
    bool m_loginNeedsApproval = false;
    QString m_loginError;

    SettingsNote* m_translateHint = nullptr;
    QWidget* m_fnNotice = nullptr;
    QWidget* m_fnGuideRow = nullptr;
    PortalSwitch* m_pasteLast = nullptr;
    PortalSwitch* m_launch = nullptr;
    QWidget* m_approval = nullptr;
    SettingsNote* m_error = nullptr;
    PillSelect* m_sound = nullptr;
};
