#include "app/ApplicationMode.h"

#include "app/AppDelegate.h"
#include "app/DesktopMotionLink.h"
#include "app/LiveAppServices.h"
#include "app/TerminationSignals.h"
#include "app/login/LaunchAtLogin.h"
#include "controller/DictationController.h"
#include "core/io/OsPlaces.h"
#include "core/io/ProcessContext.h"
#include "core/log/Log.h"
#include "core/store/JsonFileDefaults.h"
#include "core/time/LiveClock.h"
#include "overlay/model/OverlayModel.h"
#include "platform/MotionPreference.h"
#include "platform/Workspace.h"
#include "product/Settings.h"
#include "ui/environment/DesktopMotion.h"

#include <QApplication>
#include <QTimer>

namespace {

void connectController(AppDelegate& delegate, DictationController& controller)
{
    QObject::connect(&controller, &DictationController::phaseChanged, &delegate, &AppDelegate::controllerPhaseChanged);
    QObject::connect(&controller, &DictationController::micTestingChanged, &delegate, &AppDelegate::busyStateChanged);
    QObject::connect(&controller, &DictationController::finishingInBackgroundChanged, &delegate,
                     &AppDelegate::busyStateChanged);
    QObject::connect(&controller.overlay(), &OverlayModel::stateChanged, &delegate, &AppDelegate::busyStateChanged);
}

void connectSystemEvents(AppDelegate& delegate)
{
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, &delegate,
                     [&delegate](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationActive)
                             delegate.applicationBecameActive();
                     });
    Workspace& workspace = Workspace::shared();
    QObject::connect(&workspace, &Workspace::willSleep, &delegate, &AppDelegate::systemWillSleep);
    QObject::connect(&workspace, &Workspace::didWake, &delegate, &AppDelegate::systemDidWake);
    QObject::connect(&workspace, &Workspace::applicationActivated, &delegate, &AppDelegate::applicationActivated);
    QObject::connect(&workspace, &Workspace::desktopChanged, &delegate, &AppDelegate::workspaceChanged);
    QObject::connect(&workspace, &Workspace::sessionResigned, &delegate, &AppDelegate::workspaceChanged);
}

}

int ApplicationMode::run(const QStringList& arguments)
{
    const auto started = LiveClock::shared().uptime();
    QApplication::setQuitOnLastWindowClosed(false);
    const AppLaunchOptions options = AppLaunchOptions::read(arguments, ProcessContext::arguments());
    // Before the settings exist: whether this profile is fresh decides the
    // start-at-login policy.
    const auto loginSnapshot = LaunchAtLogin::captureStartup(*JsonFileDefaults::shared(), OsPlaces::supportDirectory());
    Settings& settings = Settings::shared();
    LiveAppServices services(settings, options);
    services.setLoginSnapshot(loginSnapshot);
    AppDelegate delegate(settings, services, options, LiveClock::shared());
    TerminationSignals termination([&delegate] { delegate.requestQuit(); });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::willTerminate);
    connectController(delegate, services.controller());
    connectSystemEvents(delegate);
    DesktopMotionLink::follow(MotionPreference::shared(), DesktopMotion::shared());
    QTimer::singleShot(0, &delegate, [&] {
        delegate.finishLaunching();
        const auto elapsed
            = std::chrono::duration_cast<std::chrono::milliseconds>(LiveClock::shared().uptime() - started);
        Log::info(QStringLiteral("Start-up finished in %1 ms").arg(elapsed.count()));
    });
    const int status = QApplication::exec();
    // Whatever ended the loop, the ordered shutdown has run once.
    delegate.willTerminate();
    return status;
}
