#include "ui/controls/PortalDisabledLook.h"

#include "ui/environment/PortalEnvironment.h"
#include "ui/tokens/PortalMetrics.h"

#include <QWidget>

namespace PortalDisabledLook {

double opacity(const QWidget* control)
{
    if (control->isEnabled() || PortalEnvironment::of(control).modalCovered)
        return 1.0;
    return Portal::Metrics::disabledOpacity;
}

}
