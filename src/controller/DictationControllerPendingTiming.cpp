// Until connection/ lands: the warm-connection hooks the construction
// installs. Delete this file (and define these there) when it does.
#include "controller/DictationController.h"

void DictationController::idleConnectionTick()
{
}

void DictationController::networkPathChanged(bool available)
{
    m_networkAllowance->set(available);
}
