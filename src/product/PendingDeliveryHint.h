#pragma once
// The status line of a dictation that waits to be typed into an application
// that is not in front. The dictation controller shows it; the overlay's
// prewarm and checks use it as a sample.
#include <QString>

namespace PendingDeliveryHint {

inline QString text(const QString& appName)
{
    return QStringLiteral("Will type into ") + appName + QStringLiteral(" when you return");
}

}
