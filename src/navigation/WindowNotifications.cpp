#include "navigation/WindowNotifications.h"

#include "core/shared/SharedSlot.h"

#include <QCoreApplication>

namespace {
SharedSlot<WindowNotifications>& slot()
{
    static SharedSlot<WindowNotifications> instance;
    return instance;
}
}

WindowNotifications& WindowNotifications::shared()
{
    SharedInstances::registerReset(&WindowNotifications::resetForTests);
    return slot().get([] {
        auto notifications = std::make_shared<WindowNotifications>();
        // Observers connect on the main thread, whoever posts first.
        if (QCoreApplication* app = QCoreApplication::instance())
            notifications->moveToThread(app->thread());
        return notifications;
    });
}

void WindowNotifications::resetForTests()
{
    const auto dropped = slot().take();
}
