#include "ui/environment/DesktopMotion.h"

#include "core/shared/SharedInstances.h"
#include "core/shared/SharedSlot.h"

void DesktopMotion::setReduced(bool reduced)
{
    if (reduced == m_reduced)
        return;
    m_reduced = reduced;
    emit reducedChanged(reduced);
}

namespace {
SharedSlot<DesktopMotion>& desktopMotionSlot()
{
    static SharedSlot<DesktopMotion> slot;
    return slot;
}
}

DesktopMotion& DesktopMotion::shared()
{
    SharedInstances::registerReset(&DesktopMotion::resetForTests);
    return desktopMotionSlot().get([] { return std::make_shared<DesktopMotion>(); });
}

void DesktopMotion::resetForTests()
{
    const auto motion = desktopMotionSlot().take();
}
