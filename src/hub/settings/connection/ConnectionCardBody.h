#pragma once
// The connection card of the onboarding's account step, in the older card
// design: the account's status and buttons while the account is in use,
// otherwise the choice between the free service and an own key with the
// text model and the provider keys. Where the card offers the switch to
// personal keys it sits folded under "Advanced connection options". The
// parts are built once and shown or hidden as the choices change.
#include "hub/settings/connection/ConnectionControls.h"

#include <QWidget>

class ConnectionSettings;
class QAbstractButton;
class HubPillButton;
class HubSwitch;
class PillSegmented;
class PillSelect;
class PortalText;

class ConnectionCardBody : public QWidget {
public:
    explicit ConnectionCardBody(ConnectionSettings& connection, QWidget* parent = nullptr);

    QAbstractButton* advancedToggle() const { return m_advancedToggle; }
    HubSwitch* personalKeysSwitch() const { return m_personalKeys; }
    HubPillButton* accountButton() const { return m_accountButton; }
    HubPillButton* cancelButton() const { return m_cancel; }
    HubPillButton* signOutButton() const { return m_signOut; }
    PortalText* statusLine() const { return m_statusLine; }
    PortalText* messageText() const { return m_message; }
    PillSegmented* hostedChoice() const { return m_controls.hostedChoice(); }
    PillSelect* textModel() const { return m_controls.textModel(); }
    QWidget* keyField(const QString& account) const { return m_controls.keyField(account); }

private:
    void build();
    void buildAccount();
    void buildPersonal();
    void refresh();

    ConnectionSettings& m_connection;
    ConnectionControls m_controls;
    QAbstractButton* m_advancedToggle = nullptr;
    QWidget* m_advanced = nullptr;
    HubSwitch* m_personalKeys = nullptr;
    QWidget* m_account = nullptr;
    PortalText* m_statusLine = nullptr;
    PortalText* m_message = nullptr;
    HubPillButton* m_accountButton = nullptr;
    HubPillButton* m_cancel = nullptr;
    HubPillButton* m_signOut = nullptr;
    QWidget* m_personal = nullptr;
    QWidget* m_ownKeys = nullptr;
};
