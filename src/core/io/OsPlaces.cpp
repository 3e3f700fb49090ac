#include "core/io/OsPlaces.h"

#include "core/error/FileError.h"
#include "core/io/AtomicFile.h"
#include "core/shared/SharedInstances.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <unistd.h>

namespace {
const QString productFolder = QStringLiteral("Vorlentic");

struct PrivateTemporary {
    QMutex mutex;
    QString folder;
};

PrivateTemporary& privateTemporary()
{
    static PrivateTemporary remembered;
    return remembered;
}

QString xdg(const char* variable, const QString& fallbackUnderHome)
{
    const QString value = qEnvironmentVariable(variable);
    // The XDG rules ignore relative values.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(OsPlaces::homeDirectory() + QLatin1Char('/') + fallbackUnderHome);
}
}

namespace OsPlaces {

QString homeDirectory()
{
    return QDir::homePath();
}

QString supportDirectory()
{
    return xdg("XDG_DATA_HOME", QStringLiteral(".local/share")) + QLatin1Char('/') + productFolder;
}

QString logDirectory()
{
    return xdg("XDG_STATE_HOME", QStringLiteral(".local/state")) + QLatin1Char('/') + productFolder;
}

QString configDirectory()
{
    return xdg("XDG_CONFIG_HOME", QStringLiteral(".config")) + QLatin1Char('/') + productFolder;
}

QString cacheDirectory()
{
    return xdg("XDG_CACHE_HOME", QStringLiteral(".cache")) + QLatin1Char('/') + productFolder;
}

QString temporaryDirectory()
{
    return QDir::cleanPath(QDir::tempPath());
}

QString privateTemporaryDirectory()
{
    SharedInstances::registerReset(&OsPlaces::resetForTests);
    QMutexLocker lock(&privateTemporary().mutex);
    QString& cached = privateTemporary().folder;
    if (!cached.isEmpty())
        return cached;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime)) {
        const QString candidate = QDir::cleanPath(runtime) + QLatin1Char('/') + productFolder;
        try {
            AtomicFile::ensureDirectory(candidate, 0700, true);
            cached = candidate;
            return cached;
        } catch (const FileError&) {
            // An unusable runtime folder: fall back to the temporary folder.
        }
    }
    const QString candidate = temporaryDirectory() + QStringLiteral("/vorlentic-") + QString::number(getuid());
    AtomicFile::ensureDirectory(candidate, 0700, true);
    cached = candidate;
    return cached;
}

void resetForTests()
{
    QMutexLocker lock(&privateTemporary().mutex);
    privateTemporary().folder.clear();
}

}
