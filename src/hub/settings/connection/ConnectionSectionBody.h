#pragma once
// The connection content of the settings page's account section: the account
// card and where data goes while the account is in use, then the Connection
// group with the switch to personal keys, and under it the choice between the
// free service and an own key, the free service's status, the text model and
// every provider key the choices need. Every part is built once and shown or
// hidden as the choices change, so a key typed but not saved survives them.
#include "hub/settings/connection/ConnectionControls.h"

#include <QWidget>

class AccountCard;
class ConnectionSettings;
class PillSegmented;
class PillSelect;
class PortalSwitch;

class ConnectionSectionBody : public QWidget {
public:
    explicit ConnectionSectionBody(ConnectionSettings& connection, QWidget* parent = nullptr);

    AccountCard* accountCard() const { return m_accountCard; }
    PortalSwitch* personalKeysSwitch() const { return m_personalKeys; }
    PillSegmented* hostedChoice() const { return m_controls.hostedChoice(); }
    PillSelect* textModel() const { return m_controls.textModel(); }
    // The key field of an account, or null when the services make none.
    QWidget* keyField(const QString& account) const { return m_controls.keyField(account); }

private:
    void build();
    void refresh();

    ConnectionSettings& m_connection;
    ConnectionControls m_controls;
    QWidget* m_accountPart = nullptr;
    AccountCard* m_accountCard = nullptr;
    PortalSwitch* m_personalKeys = nullptr;
    QWidget* m_textModelRow = nullptr;
    QWidget* m_openAIKey = nullptr;
    QWidget* m_otherKeys = nullptr;
    QWidget* m_vynKey = nullptr;
};
