#include "ui/hub/HubSwitch.h"

#include "ui/tokens/Hub.h"

HubSwitch::HubSwitch(const QString& label, QWidget* parent)
    : PortalSwitch(label, false, parent)
{
    setOnColour(Hub::green());
}
