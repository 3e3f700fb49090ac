#include "platform/Permissions.h"

#include "core/queue/MainQueue.h"
#include "core/shared/SharedInstances.h"

#include <QMutex>
#include <QThreadPool>

namespace {
QMutex systemMutex;
std::optional<Permissions::System> installed;

Permissions::System current()
{
    QMutexLocker lock(&systemMutex);
    if (!installed) {
        SharedInstances::registerReset([] { Permissions::resetForTests(); });
        installed = Permissions::System::live();
    }
    return *installed;
}
}

namespace Permissions {

bool accessibilityGranted()
{
    return current().accessibilityGranted();
}

void requestAccessibility()
{
    current().requestAccessibility();
}

bool inputMonitoringGranted()
{
    return true;
}

void requestInputMonitoring()
{
}

MicrophoneStatus microphoneStatus()
{
    return current().microphoneStatus();
}

void requestMicrophone(std::function<void(bool granted)> completion)
{
    // Asking the sound server may take a moment: never on the main thread.
    const auto status = current().microphoneStatus;
    QThreadPool::globalInstance()->start([status, completion = std::move(completion)] {
        const bool granted = status() == MicrophoneStatus::authorised;
        MainQueue::async([completion, granted] { completion(granted); });
    });
}

void open(Pane pane)
{
    current().open(pane);
}

std::optional<int> systemFnAction()
{
    return std::nullopt;
}

void resetForTests()
{
    QMutexLocker lock(&systemMutex);
    installed.reset();
}

void resetForTests(System replacement)
{
    SharedInstances::registerReset([] { Permissions::resetForTests(); });
    QMutexLocker lock(&systemMutex);
    installed = std::move(replacement);
}

}
