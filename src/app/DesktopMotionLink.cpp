#include "app/DesktopMotionLink.h"

#include "platform/MotionPreference.h"
#include "ui/environment/DesktopMotion.h"

namespace DesktopMotionLink {

void follow(MotionPreference& desktop, DesktopMotion& windows)
{
    windows.setReduced(desktop.reduced());
    QObject::connect(&desktop, &MotionPreference::reducedChanged, &windows, &DesktopMotion::setReduced);
}

}
