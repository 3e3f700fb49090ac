#include "hub/rail/PortalControllerStatus.h"

PortalControllerStatus::PortalControllerStatus(DictationController* controller, QObject* parent)
    : QObject(parent)
{
    if (!controller)
        return;
    m_phase = controller->phase();
    m_finishingInBackground = controller->finishingInBackground();
    // Direct connections: a started recording has set the phase here before
    // the start call returns. The connections end with either object.
    QPointer<DictationController> source(controller);
    const auto follow = [this, source] {
        if (source)
            take(source->phase(), source->finishingInBackground());
    };
    connect(controller, &DictationController::phaseChanged, this, follow);
    connect(controller, &DictationController::finishingInBackgroundChanged, this, follow);
}

void PortalControllerStatus::take(Phase phase, int background)
{
    if (phase == m_phase && background == m_finishingInBackground)
        return;
    m_phase = phase;
    m_finishingInBackground = background;
    emit changed();
}
