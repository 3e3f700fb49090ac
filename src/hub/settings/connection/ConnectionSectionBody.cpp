#include "hub/settings/connection/ConnectionSectionBody.h"

#include "hub/settings/SettingsDrawnControls.h"
#include "hub/settings/SettingsGroup.h"
#include "hub/settings/SettingsKit.h"
#include "hub/settings/SettingsNote.h"
#include "hub/settings/SettingsRow.h"
#include "hub/settings/connection/AccountCard.h"
#include "hub/settings/connection/ConnectionSettings.h"
#include "hub/settings/connection/ConnectionTexts.h"
#include "navigation/PreferencesAnchor.h"
#include "product/L10n.h"
#include "product/Settings.h"
#include "ui/controls/PillSegmented.h"
#include "ui/controls/PillSelect.h"
#include "ui/controls/PortalSwitch.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QWidget* marked(QWidget* widget, SettingsControl control)
{
    SettingsDrawnControls::mark(widget, control);
    return widget;
}

}

ConnectionSectionBody::ConnectionSectionBody(ConnectionSettings& connection, QWidget* parent)
    : QWidget(parent)
    , m_connection(connection)
    , m_controls(connection, SettingsLook::portal, u"settings-connection-choice"_s)
{
    setObjectName(u"connection-section"_s);
    build();
    connect(&connection, &ConnectionSettings::changed, this, &ConnectionSectionBody::refresh);
    refresh();
}

void ConnectionSectionBody::build()
{
    using namespace Portal;
    Settings& settings = m_connection.settings();
    auto* column = SettingsKit::column(this);

    m_accountPart = new QWidget;
    auto* accountColumn = SettingsKit::column(m_accountPart);
    accountColumn->addSpacing(18);
    m_accountCard = new AccountCard(m_connection);
    accountColumn->addWidget(m_accountCard);
    accountColumn->addSpacing(10);
    accountColumn->addWidget(
        marked(SettingsNote::english(ConnectionTexts::dataFlow), SettingsControl::accountDataFlow));
    column->addWidget(m_accountPart);

    auto* group = new SettingsGroup(u"Connection"_s, SettingsKit::glyph(u"globe"_s), PreferencesAnchor::connection);
    m_personalKeys = SettingsKit::makeSwitch(ConnectionTexts::personalKeys, !settings.usesTalvenoraAccount(),
                                             [&settings](bool on) { settings.setUsesTalvenoraAccount(!on); });
    group->add(SettingsRow::english(
        ConnectionTexts::personalKeys,
        {u"Off: dictation runs through your Talvenora account. On: your own provider keys are used."_s}, {},
        SettingsControl::personalProviderKeys, m_personalKeys));

    ConnectionControls::Places places;
    places.hostedChoice
        = SettingsRow::english(u"Connection"_s, {}, {}, SettingsControl::hostedChoice, m_controls.hostedChoice());
    group->add(places.hostedChoice);
    places.ownKeyIntro = SettingsRow::english(ConnectionTexts::ownKeyTitle, {ConnectionTexts::ownKeyHelp}, {},
                                              SettingsControl::ownKeyIntro, nullptr);
    group->add(places.ownKeyIntro);

    places.hostedStatus = marked(new QWidget, SettingsControl::hostedStatus);
    auto* status = new QVBoxLayout(places.hostedStatus);
    status->setContentsMargins(0, int(Metrics::rowVerticalPadding), 0, int(Metrics::rowVerticalPadding));
    status->setSpacing(8);
    places.hostedMessage = new SettingsNote({}, color(Tokens::ink2));
    status->addWidget(places.hostedMessage);
    status->addWidget(SettingsNote::english(ConnectionTexts::hostedUsage));
    status->addWidget(SettingsKit::makePill(
                          ConnectionTexts::checkConnection, PortalPill::Kind::soft,
                          [this] { m_connection.checkHostedService(); }, u"settings-check-connection"_s),
                      0, Qt::AlignLeft);
    group->add(places.hostedStatus);

    m_textModelRow = SettingsRow::english(ConnectionTexts::textModel, {ConnectionTexts::textModelHelp}, {},
                                          SettingsControl::textModel, m_controls.textModel());
    group->add(m_textModelRow);
    places.autoNote = marked(new QWidget, SettingsControl::textModelAutoHelp);
    auto* autoColumn = SettingsKit::column(places.autoNote);
    autoColumn->setContentsMargins(0, 0, 0, 8);
    autoColumn->addWidget(SettingsNote::english(ConnectionTexts::autoNote));
    group->add(places.autoNote);
    m_controls.place(places);

    m_openAIKey = marked(new QWidget, SettingsControl::openAIKey);
    auto* openAI = SettingsKit::column(m_openAIKey);
    if (QWidget* field = m_controls.keyField(u"openai"_s))
        openAI->addWidget(field);
    group->add(m_openAIKey);
    m_otherKeys = marked(new QWidget, SettingsControl::otherProviderKeys);
    auto* others = SettingsKit::column(m_otherKeys);
    for (const QString& account : ConnectionControls::otherAccountNames)
        if (QWidget* field = m_controls.keyField(account))
            others->addWidget(field);
    group->add(m_otherKeys);
    m_vynKey = marked(new QWidget, SettingsControl::vynKey);
    if (const auto& vyn = m_connection.services().vynSettings)
        SettingsKit::column(m_vynKey)->addWidget(vyn(SettingsLook::portal));
    group->add(m_vynKey);
    column->addWidget(group);
}

void ConnectionSectionBody::refresh()
{
    const auto parts = m_controls.parts();
    m_accountPart->setVisible(parts.account);
    SettingsKit::show(m_personalKeys, parts.personalKeys);
    m_personalKeys->setEnabled(!m_connection.busy());
    m_controls.refresh(parts);
    m_textModelRow->setVisible(parts.ownKeys);
    m_openAIKey->setVisible(parts.ownKeys);
    m_otherKeys->setVisible(parts.ownKeys && !m_connection.otherAccounts().isEmpty());
    m_vynKey->setVisible(parts.ownKeys);
}
