#pragma once
// Who is signed in to the maker's account, with the account buttons: Sign in
// / create account, or Switch account and Sign out, and Cancel sign-in while
// an account change runs; the status line of the last operation under them.
// The buttons sit beside the identity while the identity keeps its minimum
// width, else under it, lined up with its text.
#include <QWidget>

class ConnectionSettings;
class PortalPill;
class PortalText;
class QBoxLayout;
class QHBoxLayout;

class AccountCard : public QWidget {
public:
    static constexpr double avatarSize = 40;
    static constexpr double identityGap = 12;
    static constexpr double textMinimumWidth = 140;

    explicit AccountCard(ConnectionSettings& connection, QWidget* parent = nullptr);

    PortalPill* signInButton() const { return m_signIn; }
    PortalPill* switchButton() const { return m_switch; }
    PortalPill* signOutButton() const { return m_signOut; }
    PortalPill* cancelButton() const { return m_cancel; }
    PortalText* statusText() const { return m_status; }
    bool actionsBeside() const { return m_beside; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void arrangeActions(int width);

    ConnectionSettings& m_connection;
    QWidget* m_avatar;
    PortalText* m_name;
    PortalText* m_detail;
    QWidget* m_actions;
    QBoxLayout* m_row;
    QHBoxLayout* m_actionsLayout;
    PortalPill* m_signIn;
    PortalPill* m_switch;
    PortalPill* m_signOut;
    PortalPill* m_cancel;
    PortalText* m_status;
    bool m_beside = true;
};
