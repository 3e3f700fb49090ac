#pragma once
// The controls of the connection choices that the onboarding card and the
// settings section both draw, whatever their design: the choice between the
// free service and an own key, the text model, and the provider key fields;
// and the rule that shows, hides and sets them (with the parts each body
// places them in) as the choices change. Both bodies place every control
// made here.
#include "hub/settings/SettingsLook.h"
#include "hub/settings/connection/ConnectionChoices.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

class ConnectionSettings;
class PillSegmented;
class PillSelect;
class PortalText;
class QWidget;

class ConnectionControls {
public:
    // The accounts beyond "openai" that may need a field, in their order.
    static const QStringList otherAccountNames;

    // Where a body put the parts this rule shows or hides.
    struct Places {
        QWidget* hostedChoice = nullptr; // the choice, or the row that holds it
        QWidget* ownKeyIntro = nullptr;
        QWidget* hostedStatus = nullptr;
        PortalText* hostedMessage = nullptr;
        QWidget* autoNote = nullptr;
    };

    // `choiceProbe` names the choice for the interface suites.
    ConnectionControls(ConnectionSettings& connection, SettingsLook look,
                       const std::optional<QString>& choiceProbe = std::nullopt);

    PillSegmented* hostedChoice() const { return m_hostedChoice; }
    PillSelect* textModel() const { return m_textModel; }
    // The key field of an account, or null when the services make none.
    QWidget* keyField(const QString& account) const { return m_keyFields.value(account); }

    void place(const Places& places) { m_places = places; }
    // The parts the current choices show.
    ConnectionChoices::Parts parts() const;
    // Sets the controls to the settings and shows the parts `parts` names.
    void refresh(const ConnectionChoices::Parts& parts);

private:
    QWidget* makeKeyField(const QString& account, const QString& title, const QString& help);

    ConnectionSettings& m_connection;
    SettingsLook m_look;
    PillSegmented* m_hostedChoice = nullptr;
    PillSelect* m_textModel = nullptr;
    QHash<QString, QWidget*> m_keyFields;
    Places m_places;
};
