#include "hub/settings/connection/ConnectionSettings.h"

#include "account/HostedService.h"
#include "account/TalvenoraAccount.h"
#include "controller/DictationController.h"
#include "hub/settings/connection/AccountCard.h"
#include "hub/settings/connection/AccountOperations.h"
#include "hub/settings/connection/ConnectionCardBody.h"
#include "hub/settings/connection/ConnectionChoices.h"
#include "hub/settings/connection/ConnectionSectionBody.h"
#include "product/Settings.h"

#include <QDesktopServices>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ConnectionSettings::ConnectionSettings(ConnectionServices services, bool showsConnectionChoice, ConnectionLayout layout,
                                       QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_showsConnectionChoice(showsConnectionChoice)
    , m_layout(layout)
{
    setObjectName(u"connection-settings"_s);
    AccountOperations::Links links;
    DictationController* controller = m_services.controller;
    TalvenoraAccount* account = &this->account();
    links.busy = [controller] { return controller && controller->isBusy(); };
    links.setAccountChanging = [controller](bool on) {
        if (controller)
            controller->setAccountChanging(on);
    };
    links.signIn = [account](TalvenoraSession::OpenPage open, CancellationToken cancel) {
        return account->signIn(std::move(open), std::move(cancel));
    };
    links.signOut = [account](CancellationToken cancel) { return account->signOut(std::move(cancel)); };
    links.email = [account] { return account->email(); };
    links.openPage
        = m_services.openPage ? m_services.openPage : [](const QUrl& page) { QDesktopServices::openUrl(page); };
    m_operations = new AccountOperations(std::move(links), this);
    // The fixture's sign-in already waits in the browser; its code is never shown.
    if (m_services.uiTesting && m_services.pendingSignInCode)
        m_operations->setMessage(u"Finish signing in in your browser."_s);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    switch (m_layout) {
    case ConnectionLayout::card:
        column->setSpacing(12);
        column->addWidget(new ConnectionCardBody(*this));
        break;
    case ConnectionLayout::settingsSection:
        column->setSpacing(0);
        column->addWidget(new ConnectionSectionBody(*this));
        break;
    case ConnectionLayout::meetingSignIn:
        column->addWidget(new AccountCard(*this));
        break;
    }
    watch();
}

ConnectionSettings::~ConnectionSettings()
{
    if (m_hostedRefresh)
        m_hostedRefresh->cancel();
}

TalvenoraAccount& ConnectionSettings::account() const
{
    return m_services.account ? *m_services.account : TalvenoraAccount::shared();
}

HostedService& ConnectionSettings::hosted() const
{
    return m_services.hosted ? *m_services.hosted : HostedService::shared();
}

QString ConnectionSettings::accountEmail() const
{
    return m_services.preview.accountEmail.value_or(account().email());
}

HostedServiceState ConnectionSettings::hostedState() const
{
    return m_services.preview.hostedState.value_or(hosted().state());
}

bool ConnectionSettings::busy() const
{
    if (m_services.preview.phase && *m_services.preview.phase != DictationController::Phase::idle)
        return true;
    return m_services.controller && m_services.controller->isBusy();
}

bool ConnectionSettings::accountChanging() const
{
    return m_services.controller && m_services.controller->accountChanging();
}

QStringList ConnectionSettings::otherAccounts() const
{
    return ConnectionChoices::otherAccounts(settings().sttEngine(), settings().cleanupModel(),
                                            m_services.hasAnthropicKey());
}

void ConnectionSettings::checkHostedService()
{
    // Not tied to this view: the service publishes the newest answer.
    [[maybe_unused]] auto refreshing = hosted().refresh();
}

void ConnectionSettings::startRequestedSignIn()
{
    const auto decision = ConnectionChoices::requestedSignIn(
        m_layout, settings().usesTalvenoraAccount(), m_services.uiTesting,
        [this] { return account().signInRequests().consume(m_services.now()); }, accountChanging(), busy());
    switch (decision) {
    case ConnectionChoices::RequestedSignIn::ignore:
        break;
    case ConnectionChoices::RequestedSignIn::finishDictationFirst:
        m_operations->setMessage(u"Finish this dictation first"_s);
        break;
    case ConnectionChoices::RequestedSignIn::signIn:
        m_operations->signIn();
        break;
    }
}

void ConnectionSettings::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (settings().usesHostedService() && !m_services.preview.hostedState && !m_services.uiTesting) {
        if (m_hostedRefresh)
            m_hostedRefresh->cancel();
        m_hostedRefresh = std::make_unique<CancellationSource>();
        [[maybe_unused]] auto refreshing = hosted().refresh(m_hostedRefresh->token());
    }
    startRequestedSignIn();
}

void ConnectionSettings::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    if (m_hostedRefresh)
        m_hostedRefresh->cancel();
    m_operations->cancel();
}

void ConnectionSettings::watch()
{
    auto changedNow = [this] { emit changed(); };
    Settings* settings = m_services.settings;
    connect(settings, &Settings::usesTalvenoraAccountChanged, this, changedNow);
    connect(settings, &Settings::usesHostedServiceChanged, this, changedNow);
    connect(settings, &Settings::cleanupModelChanged, this, changedNow);
    connect(settings, &Settings::sttEngineChanged, this, changedNow);
    connect(&account(), &TalvenoraAccount::emailChanged, this, changedNow);
    connect(&account().signInRequests(), &SignInRequests::requested, this, [this] {
        if (isVisible())
            startRequestedSignIn();
    });
    connect(&hosted(), &HostedService::stateChanged, this, changedNow);
    connect(m_operations, &AccountOperations::messageChanged, this, changedNow);
    connect(m_operations, &AccountOperations::runningChanged, this, changedNow);
    if (DictationController* controller = m_services.controller) {
        connect(controller, &DictationController::phaseChanged, this, changedNow);
        connect(controller, &DictationController::accountChangingChanged, this, changedNow);
        connect(controller, &DictationController::finishingInBackgroundChanged, this, changedNow);
    }
}
