#include "core/io/AppBundle.h"

#include "core/shared/SharedInstances.h"
#include "core/shared/SharedSlot.h"

#include <QFile>
#include <QJsonDocument>
#include <filesystem>
#include <memory>
#include <system_error>

// The resource lives in a static library: nothing references its
// initialiser, so the linker would drop it unless it is pulled in by name.
static void initBuildInformationResource()
{
    Q_INIT_RESOURCE(buildinfo);
}

namespace {

QJsonObject readBuildInformation()
{
    initBuildInformationResource();
    QFile file(QStringLiteral(":/build/Info.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString runningExecutablePath()
{
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return QString::fromStdString(path.string());
}

SharedSlot<const AppBundle>& sharedSlot()
{
    static SharedSlot<const AppBundle> slot;
    return slot;
}

}

const AppBundle& AppBundle::shared()
{
    SharedInstances::registerReset(&AppBundle::resetForTests);
    return sharedSlot().get([] {
        return std::make_unique<const AppBundle>(AppBundle{readBuildInformation(), runningExecutablePath()});
    });
}

void AppBundle::resetForTests()
{
    const auto bundle = sharedSlot().take();
}

QString AppBundle::shortVersion() const
{
    const auto value = info.value(QStringLiteral("CFBundleShortVersionString"));
    return value.isString() ? value.toString() : QStringLiteral("dev");
}
