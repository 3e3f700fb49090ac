#include "app/ApplicationMode.h"

#include "app/AppDelegate.h"
#include "app/LiveAppServices.h"
#include "app/TerminationSignals.h"
#include "core/io/ProcessContext.h"
#include "core/log/Log.h"
#include "core/time/LiveClock.h"
#include "product/Settings.h"

#include <QApplication>
#include <QTimer>

int ApplicationMode::run(const QStringList& arguments)
{
    const auto started = LiveClock::shared().uptime();
    QApplication::setQuitOnLastWindowClosed(false);
    const AppLaunchOptions options = AppLaunchOptions::read(arguments, ProcessContext::arguments());
    Settings& settings = Settings::shared();
    LiveAppServices services(settings, options);
    AppDelegate delegate(settings, services, options, LiveClock::shared());
    TerminationSignals termination([&delegate] { delegate.requestQuit(); });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::willTerminate);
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
