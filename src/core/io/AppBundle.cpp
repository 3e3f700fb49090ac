#include "core/io/AppBundle.h"

#include "core/shared/SharedInstances.h"

#include <QFile>
#include <QJsonDocument>
#include <filesystem>
#include <memory>
#include <mutex>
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

struct SharedBundle {
    std::mutex lock;
    std::unique_ptr<const AppBundle> bundle;
};

SharedBundle& sharedBundle()
{
    static SharedBundle slot;
    return slot;
}

}

const AppBundle& AppBundle::shared()
{
    SharedInstances::registerReset(&AppBundle::resetForTests);
    SharedBundle& slot = sharedBundle();
    std::lock_guard guard(slot.lock);
    if (!slot.bundle)
        slot.bundle = std::make_unique<const AppBundle>(AppBundle{readBuildInformation(), runningExecutablePath()});
    return *slot.bundle;
}

void AppBundle::resetForTests()
{
    SharedBundle& slot = sharedBundle();
    std::lock_guard guard(slot.lock);
    slot.bundle.reset();
}

QString AppBundle::shortVersion() const
{
    const auto value = info.value(QStringLiteral("CFBundleShortVersionString"));
    return value.isString() ? value.toString() : QStringLiteral("dev");
}
