#include "app/login/LiveLoginItem.h"

#include "cli/LaunchGuard.h"
#include "core/io/AppBundle.h"
#include "core/store/JsonFileDefaults.h"
#include "platform/linux/XdgAutostartLoginItem.h"
#include "product/UITestEnvironment.h"

#include <QDir>

namespace LiveLoginItem {

std::unique_ptr<LoginItem> make()
{
    const AppBundle& bundle = AppBundle::shared();
    QString identifier = bundle.info.value(QStringLiteral("CFBundleIdentifier")).toString();
    if (identifier.isEmpty())
        identifier = QStringLiteral("com.vek.vorlentic");
    return std::make_unique<XdgAutostartLoginItem>(XdgAutostartLoginItem::defaultFolder(), identifier,
                                                   bundle.executablePath, QStringLiteral("Talvenora Quive"));
}

LaunchAtLogin::InitializationResult applyInitialPolicy(const LaunchAtLogin::StartupSnapshot& snapshot, bool realApp)
{
    const AppBundle& bundle = AppBundle::shared();
    const bool scratch = LaunchGuard::scratchMark(bundle);
    const bool eligible
        = realApp && !UITestEnvironment::active() && !UITestEnvironment::fixtureLogDirectory() && !scratch;
    const bool installed = LaunchAtLogin::isInstalledRelease(bundle.executablePath,
                                                             QDir::homePath() + QStringLiteral("/.local/bin"), scratch);
    const auto item = make();
    return LaunchAtLogin::applyDefault(snapshot, eligible, installed, *JsonFileDefaults::shared(), *item);
}

}
