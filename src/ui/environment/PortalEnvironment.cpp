#include "ui/environment/PortalEnvironment.h"

#include "core/time/LiveClock.h"
#include "ui/environment/DesktopMotion.h"

#include <QObject>
#include <QWidget>

namespace {

// The environment rides on the widget as a child object, so it lives and dies
// with the widget and needs no registry of its own.
class EnvironmentHolder : public QObject {
public:
    EnvironmentHolder(QWidget* owner, const PortalEnvironment& environment)
        : QObject(owner)
        , value(environment)
    {
        setObjectName(QStringLiteral("vrlPortalEnvironment"));
    }
    PortalEnvironment value;
};

EnvironmentHolder* holderOf(const QWidget* widget)
{
    for (QObject* child : widget->children()) {
        if (auto* holder = dynamic_cast<EnvironmentHolder*>(child))
            return holder;
    }
    return nullptr;
}

}

Clock& PortalEnvironment::animationClock() const
{
    return clock ? *clock : LiveClock::shared();
}

bool PortalEnvironment::reducesMotion() const
{
    return reduceMotion.value_or(DesktopMotion::shared().reduced());
}

PortalEnvironment PortalEnvironment::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const EnvironmentHolder* holder = holderOf(w))
            return holder->value;
    }
    return {};
}

void PortalEnvironment::set(QWidget* widget, const PortalEnvironment& environment)
{
    if (EnvironmentHolder* holder = holderOf(widget))
        holder->value = environment;
    else
        new EnvironmentHolder(widget, environment);
    widget->update();
}

void PortalEnvironment::clear(QWidget* widget)
{
    delete holderOf(widget);
    widget->update();
}
