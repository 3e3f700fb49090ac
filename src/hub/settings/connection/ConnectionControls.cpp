#include "hub/settings/connection/ConnectionControls.h"

#include "hub/settings/connection/ConnectionSettings.h"
#include "hub/settings/connection/ConnectionTexts.h"
#include "product/L10n.h"
#include "product/Settings.h"
#include "ui/controls/PillSegmented.h"
#include "ui/controls/PillSelect.h"
#include "ui/controls/PortalText.h"

using namespace Qt::StringLiterals;

const QStringList ConnectionControls::otherAccountNames{u"anthropic"_s, u"assemblyai"_s};

namespace {

QList<PillSelect::Option> modelOptions()
{
    QList<PillSelect::Option> options;
    for (const auto& row : EnumTable<CleanupModel>::rows)
        options.append(
            {.value = QVariant::fromValue(int(row.value)), .title = row.shortTitle.toString(), .verbatim = false});
    return options;
}

}

ConnectionControls::ConnectionControls(ConnectionSettings& connection, SettingsLook look,
                                       const std::optional<QString>& choiceProbe)
    : m_connection(connection)
    , m_look(look)
{
    Settings& settings = connection.settings();
    m_hostedChoice = new PillSegmented(ConnectionChoices::hostedSegments(), settings.usesHostedService(),
                                       PortalControlSize::small, choiceProbe);
    m_hostedChoice->setAccessibleName(L10n::show(u"Connection"_s));
    QObject::connect(m_hostedChoice, &PillSegmented::chosen, m_hostedChoice,
                     [&settings](const QVariant& value) { settings.setUsesHostedService(value.toBool()); });

    m_textModel = new PillSelect(ConnectionTexts::textModel, modelOptions(), int(settings.cleanupModel()));
    m_textModel->setObjectName(u"cleanup-model-picker"_s);
    QObject::connect(m_textModel, &PillSelect::chosen, m_textModel,
                     [&settings](const QVariant& value) { settings.setCleanupModel(CleanupModel(value.toInt())); });

    makeKeyField(u"openai"_s, u"OpenAI"_s, ConnectionTexts::openAIHelp);
    for (const QString& account : otherAccountNames)
        makeKeyField(account, ConnectionChoices::keyTitle(account), ConnectionTexts::otherKeyHelp);
}

QWidget* ConnectionControls::makeKeyField(const QString& account, const QString& title, const QString& help)
{
    const auto& make = m_connection.services().keyField;
    if (!make)
        return nullptr;
    QWidget* field = make(KeyFieldTarget{.account = account, .title = title, .help = help, .required = true}, m_look);
    m_keyFields.insert(account, field);
    return field;
}

ConnectionChoices::Parts ConnectionControls::parts() const
{
    const Settings& settings = m_connection.settings();
    return ConnectionChoices::parts(settings.usesTalvenoraAccount(), settings.offersHostedService(),
                                    settings.usesHostedService(), settings.cleanupModel());
}

void ConnectionControls::refresh(const ConnectionChoices::Parts& parts)
{
    const Settings& settings = m_connection.settings();
    if (m_places.hostedChoice)
        m_places.hostedChoice->setVisible(parts.hostedChoice);
    m_hostedChoice->setSelection(settings.usesHostedService());
    if (m_places.ownKeyIntro)
        m_places.ownKeyIntro->setVisible(parts.ownKeyIntro);
    if (m_places.hostedStatus)
        m_places.hostedStatus->setVisible(parts.hostedStatus);
    if (m_places.hostedMessage)
        m_places.hostedMessage->setText(L10n::show(m_connection.hostedState().message()));
    m_textModel->setSelection(int(settings.cleanupModel()));
    if (m_places.autoNote)
        m_places.autoNote->setVisible(parts.autoNote);
    const QStringList needed = m_connection.otherAccounts();
    for (const QString& account : otherAccountNames)
        if (QWidget* field = m_keyFields.value(account))
            field->setVisible(needed.contains(account));
}
