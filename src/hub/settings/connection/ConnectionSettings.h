#pragma once
// How dictation reaches its services, and the sign-in to the maker's
// account: the onboarding card, the account section of the settings page, or
// the account card alone for the meeting sign-in. It owns the view's account
// operation and status line; the parts it draws read it and follow its
// `changed` signal. Showing it checks the free service once (when chosen)
// and takes up a sign-in asked for elsewhere (settings page only); hiding it
// cancels a running sign-in.
#include "account/HostedServiceState.h"
#include "core/async/CancellationSource.h"
#include "hub/settings/connection/ConnectionLayout.h"
#include "hub/settings/connection/ConnectionServices.h"

#include <QStringList>
#include <QWidget>
#include <memory>

class AccountOperations;
class HostedService;
class TalvenoraAccount;

class ConnectionSettings : public QWidget {
    Q_OBJECT
public:
    ConnectionSettings(ConnectionServices services, bool showsConnectionChoice = true,
                       ConnectionLayout layout = ConnectionLayout::card, QWidget* parent = nullptr);
    ~ConnectionSettings() override;

    ConnectionLayout connectionLayout() const { return m_layout; }
    bool showsConnectionChoice() const { return m_showsConnectionChoice; }
    const ConnectionServices& services() const { return m_services; }
    Settings& settings() const { return *m_services.settings; }
    AccountOperations& operations() const { return *m_operations; }

    // The account shown: the preview's e-mail, else the live account's.
    QString accountEmail() const;
    bool signedIn() const { return !accountEmail().isEmpty(); }
    HostedServiceState hostedState() const;
    bool busy() const;
    bool accountChanging() const;
    QStringList otherAccounts() const;

    // Checks the free service again; nothing waits for it.
    void checkHostedService();
    // Takes up a sign-in asked for elsewhere, where this view may.
    void startRequestedSignIn();

signals:
    // Something the parts show changed: a setting, the account, the hosted
    // state, the controller's busy state or the account status line.
    void changed();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TalvenoraAccount& account() const;
    HostedService& hosted() const;
    void watch();

    ConnectionServices m_services;
    bool m_showsConnectionChoice;
    ConnectionLayout m_layout;
    AccountOperations* m_operations;
    std::unique_ptr<CancellationSource> m_hostedRefresh;
};
