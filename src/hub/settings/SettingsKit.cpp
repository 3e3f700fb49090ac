#include "hub/settings/SettingsKit.h"

#include "ui/controls/PortalSwitch.h"
#include "ui/layout/PortalColumnLayout.h"

#include <QHash>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

QString SettingsKit::glyph(const QString& symbol)
{
    static const QHash<QString, QString> glyphs{
        {u"person.crop.circle"_s, u"person-circle"_s},
        {u"slider.horizontal.3"_s, u"sliders"_s},
        {u"mic"_s, u"mic"_s},
        {u"character.bubble"_s, u"bubble"_s},
        {u"lock"_s, u"lock"_s},
        {u"bolt"_s, u"bolt"_s},
        {u"info.circle"_s, u"info-circle"_s},
        {u"keyboard"_s, u"keyboard"_s},
        {u"globe"_s, u"globe"_s},
        {u"pencil.line"_s, u"pencil-line"_s},
        {u"network"_s, u"network"_s},
        {u"arrow.clockwise"_s, u"arrow-clockwise"_s},
        {u"arrow.counterclockwise"_s, u"arrow-counterclockwise"_s},
        {u"questionmark.circle"_s, u"question-circle"_s},
        {u"play.circle"_s, u"play-circle"_s},
        {u"xmark"_s, u"cross"_s},
    };
    return glyphs.value(symbol, symbol);
}

PortalSwitch* SettingsKit::makeSwitch(const QString& label, bool on, std::function<void(bool)> changed,
                                      const std::optional<QString>& physicalTarget)
{
    auto* control = new PortalSwitch(label);
    control->setChecked(on);
    control->setPhysicalTarget(physicalTarget);
    if (changed) // a switch that only shows a state has no callback
        QObject::connect(control, &QAbstractButton::toggled, control, std::move(changed));
    return control;
}

void SettingsKit::show(PortalSwitch* control, bool on)
{
    const QSignalBlocker quiet(control);
    control->setChecked(on);
}

PortalPill* SettingsKit::makePill(const QString& title, PortalPill::Kind kind, std::function<void()> pressed,
                                  const QString& identifier)
{
    auto* pill = new PortalPill(title, kind, PortalControlSize::small);
    if (!identifier.isEmpty())
        pill->setObjectName(identifier);
    QObject::connect(pill, &QAbstractButton::clicked, pill, std::move(pressed));
    return pill;
}

QVBoxLayout* SettingsKit::column(QWidget* owner)
{
    auto* layout = new PortalColumnLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QString SettingsKit::labelTarget(const QString& label)
{
    return u"button-physical:label:"_s + label;
}

QString SettingsKit::identifierTarget(const QString& identifier)
{
    return u"button-physical:id:"_s + identifier;
}
