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

QList<PillSelect::Option> modelOptions()
{
    QList<PillSelect::Option> options;
    for (const auto& row : EnumTable<CleanupModel>::rows)
        options.append(
            {.value = QVariant::fromValue(int(row.value)), .title = row.shortTitle.toString(), .verbatim = false});
    return options;
}

QWidget* marked(QWidget* widget, SettingsControl control)
{
    SettingsDrawnControls::mark(widget, control);
    return widget;
}

}

ConnectionSectionBody::ConnectionSectionBody(ConnectionSettings& connection, QWidget* parent)
    : QWidget(parent)
    , m_connection(connection)
{
    setObjectName(u"connection-section"_s);
    build();
    connect(&connection, &ConnectionSettings::changed, this, &ConnectionSectionBody::refresh);
    refresh();
}

QWidget* ConnectionSectionBody::addKeyField(const QString& account, const QString& title, const QString& help,
                                            QWidget* parent)
{
    const auto& make = m_connection.services().keyField;
    if (!make)
        return nullptr;
    QWidget* field
        = make(KeyFieldTarget{.account = account, .title = title, .help = help, .required = true}, SettingsLook::portal);
    field->setParent(parent);
    m_keyFields.insert(account, field);
    return field;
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

    m_hostedChoice = new PillSegmented(ConnectionChoices::hostedSegments(), settings.usesHostedService(),
                                       PortalControlSize::small, u"settings-connection-choice"_s);
    m_hostedChoice->setAccessibleName(L10n::show(u"Connection"_s));
    connect(m_hostedChoice, &PillSegmented::chosen, this,
            [&settings](const QVariant& value) { settings.setUsesHostedService(value.toBool()); });
    m_hostedChoiceRow = SettingsRow::english(u"Connection"_s, {}, {}, SettingsControl::hostedChoice, m_hostedChoice);
    group->add(m_hostedChoiceRow);
    m_ownKeyIntro = SettingsRow::english(ConnectionTexts::ownKeyTitle, {ConnectionTexts::ownKeyHelp}, {},
                                         SettingsControl::ownKeyIntro, nullptr);
    group->add(m_ownKeyIntro);

    m_hostedStatus = marked(new QWidget, SettingsControl::hostedStatus);
    auto* status = new QVBoxLayout(m_hostedStatus);
    status->setContentsMargins(0, int(Metrics::rowVerticalPadding), 0, int(Metrics::rowVerticalPadding));
    status->setSpacing(8);
    m_hostedMessage = new SettingsNote({}, color(Tokens::ink2));
    status->addWidget(m_hostedMessage);
    status->addWidget(SettingsNote::english(ConnectionTexts::hostedUsage));
    status->addWidget(SettingsKit::makePill(
                          ConnectionTexts::checkConnection, PortalPill::Kind::soft,
                          [this] { m_connection.checkHostedService(); }, u"settings-check-connection"_s),
                      0, Qt::AlignLeft);
    group->add(m_hostedStatus);

    m_textModel = new PillSelect(ConnectionTexts::textModel, modelOptions(), int(settings.cleanupModel()));
    m_textModel->setObjectName(u"cleanup-model-picker"_s);
    connect(m_textModel, &PillSelect::chosen, this,
            [&settings](const QVariant& value) { settings.setCleanupModel(CleanupModel(value.toInt())); });
    m_textModelRow = SettingsRow::english(ConnectionTexts::textModel, {ConnectionTexts::textModelHelp}, {},
                                          SettingsControl::textModel, m_textModel);
    group->add(m_textModelRow);
    m_autoNote = marked(new QWidget, SettingsControl::textModelAutoHelp);
    auto* autoColumn = SettingsKit::column(m_autoNote);
    autoColumn->setContentsMargins(0, 0, 0, 8);
    autoColumn->addWidget(SettingsNote::english(ConnectionTexts::autoNote));
    group->add(m_autoNote);

    m_openAIKey = marked(new QWidget, SettingsControl::openAIKey);
    if (QWidget* field = addKeyField(u"openai"_s, u"OpenAI"_s, ConnectionTexts::openAIHelp, m_openAIKey))
        SettingsKit::column(m_openAIKey)->addWidget(field);
    group->add(m_openAIKey);
    m_otherKeys = marked(new QWidget, SettingsControl::otherProviderKeys);
    auto* others = SettingsKit::column(m_otherKeys);
    for (const QString& account : {u"anthropic"_s, u"assemblyai"_s})
        if (QWidget* field
            = addKeyField(account, ConnectionChoices::keyTitle(account), ConnectionTexts::otherKeyHelp, m_otherKeys))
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
    Settings& settings = m_connection.settings();
    const auto parts = ConnectionChoices::parts(settings.usesTalvenoraAccount(), settings.offersHostedService(),
                                                settings.usesHostedService(), settings.cleanupModel());
    m_accountPart->setVisible(parts.account);
    SettingsKit::show(m_personalKeys, parts.personalKeys);
    m_personalKeys->setEnabled(!m_connection.busy());
    m_hostedChoiceRow->setVisible(parts.hostedChoice);
    m_hostedChoice->setSelection(settings.usesHostedService());
    m_ownKeyIntro->setVisible(parts.ownKeyIntro);
    m_hostedStatus->setVisible(parts.hostedStatus);
    m_hostedMessage->setText(L10n::show(m_connection.hostedState().message()));
    m_textModelRow->setVisible(parts.ownKeys);
    m_textModel->setSelection(int(settings.cleanupModel()));
    m_autoNote->setVisible(parts.autoNote);
    m_openAIKey->setVisible(parts.ownKeys);
    const QStringList others = m_connection.otherAccounts();
    m_otherKeys->setVisible(parts.ownKeys && !others.isEmpty());
    for (const QString& account : {u"anthropic"_s, u"assemblyai"_s})
        if (QWidget* field = m_keyFields.value(account))
            field->setVisible(others.contains(account));
    m_vynKey->setVisible(parts.ownKeys);
}
