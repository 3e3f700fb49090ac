#include "hub/settings/connection/ConnectionCardBody.h"

#include "hub/settings/SettingsKit.h"
#include "hub/settings/connection/AccountOperations.h"
#include "hub/settings/connection/ConnectionChoices.h"
#include "hub/settings/connection/ConnectionSettings.h"
#include "hub/settings/connection/ConnectionTexts.h"
#include "product/L10n.h"
#include "product/Settings.h"
#include "product/SharedProduct.h"
#include "ui/controls/PillSegmented.h"
#include "ui/controls/PillSelect.h"
#include "ui/controls/PortalText.h"
#include "ui/hub/HubCardTitle.h"
#include "ui/hub/HubPillButton.h"
#include "ui/hub/HubSettingRow.h"
#include "ui/hub/HubSwitch.h"
#include "ui/tokens/Hub.h"
#include "ui/type/HubFont.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

PortalText* noteText(const QString& english)
{
    return new PortalText(L10n::show(english), HubFont::make(13), Hub::helper());
}

PortalText* smallNoteText(const QString& english)
{
    return new PortalText(L10n::show(english), HubFont::make(SharedProduct::Metrics::helperSize), Hub::helper());
}

QVBoxLayout* stack(QWidget* owner, int spacing = 12)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

}

ConnectionCardBody::ConnectionCardBody(ConnectionSettings& connection, QWidget* parent)
    : QWidget(parent)
    , m_connection(connection)
    , m_controls(connection, SettingsLook::hub)
{
    setObjectName(u"connection-card"_s);
    build();
    connect(&connection, &ConnectionSettings::changed, this, &ConnectionCardBody::refresh);
    refresh();
}

void ConnectionCardBody::build()
{
    QVBoxLayout* column = stack(this);
    column->addWidget(new HubCardTitle(u"Connection"_s));
    if (m_connection.showsConnectionChoice()) {
        auto* toggle = new QToolButton;
        toggle->setObjectName(u"connection-advanced-options"_s);
        toggle->setText(L10n::show(u"Advanced connection options"_s));
        toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        toggle->setArrowType(Qt::RightArrow);
        toggle->setAutoRaise(true);
        toggle->setCheckable(true);
        toggle->setFont(HubFont::make(13));
        m_advancedToggle = toggle;
        m_advanced = new QWidget;
        auto* row = new QHBoxLayout(m_advanced);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        Settings& settings = m_connection.settings();
        m_personalKeys = new HubSwitch(ConnectionTexts::personalKeys);
        m_personalKeys->setObjectName(u"connection-personal-keys"_s);
        m_personalKeys->setChecked(!settings.usesTalvenoraAccount());
        connect(m_personalKeys, &QAbstractButton::toggled, this,
                [&settings](bool on) { settings.setUsesTalvenoraAccount(!on); });
        row->addWidget(m_personalKeys);
        row->addWidget(noteText(ConnectionTexts::personalKeys), 1);
        m_advanced->setVisible(false);
        connect(toggle, &QToolButton::toggled, this, [this, toggle](bool open) {
            toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
            m_advanced->setVisible(open);
        });
        column->addWidget(toggle, 0, Qt::AlignLeft);
        column->addWidget(m_advanced);
    }
    buildAccount();
    buildPersonal();
    column->addWidget(m_account);
    column->addWidget(m_personal);
}

void ConnectionCardBody::buildAccount()
{
    m_account = new QWidget;
    QVBoxLayout* column = stack(m_account);
    m_statusLine = noteText({});
    column->addWidget(m_statusLine);
    column->addWidget(noteText(ConnectionTexts::dataFlow));
    m_message = new PortalText({}, HubFont::make(13), Hub::body());
    m_message->setObjectName(u"account-sign-in-status"_s);
    column->addWidget(m_message);
    AccountOperations& operations = m_connection.operations();
    m_accountButton = new HubPillButton(u"Sign in / create account"_s, HubPillButton::Kind::primary, true);
    m_accountButton->setObjectName(u"account-sign-in"_s);
    connect(m_accountButton, &QAbstractButton::clicked, this, [&operations] { operations.signIn(); });
    m_cancel = new HubPillButton(u"Cancel sign-in"_s, HubPillButton::Kind::secondary, true);
    m_cancel->setObjectName(u"account-cancel-sign-in"_s);
    connect(m_cancel, &QAbstractButton::clicked, this, [&operations] { operations.cancel(); });
    m_signOut = new HubPillButton(u"Sign out"_s, HubPillButton::Kind::secondary, true);
    m_signOut->setObjectName(u"account-sign-out"_s);
    connect(m_signOut, &QAbstractButton::clicked, this, [&operations] { operations.signOut(); });
    for (HubPillButton* button : {m_accountButton, m_cancel, m_signOut})
        column->addWidget(button, 0, Qt::AlignLeft);
}

void ConnectionCardBody::buildPersonal()
{
    const ConnectionServices& services = m_connection.services();
    m_personal = new QWidget;
    QVBoxLayout* column = stack(m_personal);
    column->addWidget(noteText(u"Advanced: personal provider keys"_s));

    ConnectionControls::Places places;
    places.hostedChoice = m_controls.hostedChoice();
    column->addWidget(places.hostedChoice, 0, Qt::AlignLeft);

    places.ownKeyIntro = new QWidget;
    QVBoxLayout* intro = stack(places.ownKeyIntro, 4);
    intro->addWidget(
        new PortalText(L10n::show(ConnectionTexts::ownKeyTitle), HubFont::make(15, QFont::Medium), Hub::ink()));
    intro->addWidget(noteText(ConnectionTexts::ownKeyHelp));
    column->addWidget(places.ownKeyIntro);

    places.hostedStatus = new QWidget;
    QVBoxLayout* hosted = stack(places.hostedStatus);
    places.hostedMessage = noteText({});
    hosted->addWidget(places.hostedMessage);
    hosted->addWidget(smallNoteText(ConnectionTexts::hostedUsage));
    auto* check = new HubPillButton(ConnectionTexts::checkConnection, HubPillButton::Kind::secondary, true);
    check->setObjectName(u"settings-check-connection"_s);
    connect(check, &QAbstractButton::clicked, this, [this] { m_connection.checkHostedService(); });
    hosted->addWidget(check, 0, Qt::AlignLeft);
    column->addWidget(places.hostedStatus);

    m_ownKeys = new QWidget;
    QVBoxLayout* own = stack(m_ownKeys);
    m_controls.textModel()->setFixedWidth(230);
    own->addWidget(
        new HubSettingRow(ConnectionTexts::textModel, ConnectionTexts::textModelHelp, m_controls.textModel()));
    places.autoNote = smallNoteText(ConnectionTexts::autoNote);
    own->addWidget(places.autoNote);
    m_controls.place(places);
    for (const QString& account : QStringList{u"openai"_s} + ConnectionControls::otherAccountNames)
        if (QWidget* field = m_controls.keyField(account))
            own->addWidget(field);
    if (services.vynSettings)
        own->addWidget(services.vynSettings(SettingsLook::hub));
    column->addWidget(m_ownKeys);
}

void ConnectionCardBody::refresh()
{
    const auto parts = m_controls.parts();
    const bool busy = m_connection.busy();
    if (m_personalKeys) {
        const QSignalBlocker quiet(m_personalKeys);
        m_personalKeys->setChecked(parts.personalKeys);
        m_personalKeys->setEnabled(!busy);
    }
    m_account->setVisible(parts.account);
    const QString email = m_connection.accountEmail();
    const bool signedIn = !email.isEmpty();
    m_statusLine->setText(signedIn ? L10n::show(u"Signed in as "_s + email)
                                   : L10n::show(ConnectionTexts::signedOutLine));
    const QString message = m_connection.operations().message();
    m_message->setVisible(!message.isEmpty());
    m_message->setText(L10n::show(message));
    m_accountButton->setText(L10n::show(signedIn ? u"Switch account"_s : u"Sign in / create account"_s));
    m_accountButton->setObjectName(signedIn ? u"account-switch"_s : u"account-sign-in"_s);
    m_accountButton->updateGeometry();
    m_accountButton->setEnabled(!busy);
    m_cancel->setVisible(m_connection.accountChanging());
    m_signOut->setVisible(signedIn);
    m_signOut->setEnabled(!busy);

    m_personal->setVisible(parts.personalKeys);
    m_controls.refresh(parts);
    m_ownKeys->setVisible(parts.ownKeys);
}
