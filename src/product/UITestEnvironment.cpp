#include "product/UITestEnvironment.h"

#include "core/error/FileError.h"
#include "core/io/OsPlaces.h"
#include "core/io/ProcessContext.h"
#include "core/shared/SharedInstances.h"
#include "product/TestAudioHook.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <cstdlib>
#include <unistd.h>

namespace {

struct Values {
    QMutex mutex;
    QSet<QString> harnessArguments;
    std::optional<bool> active;
    std::optional<std::optional<QString>> storageRoot;
    std::optional<std::optional<QString>> fixtureLogDirectory;
    std::optional<QString> freshTemporaryFolder;
};

Values& values()
{
    SharedInstances::registerReset(&UITestEnvironment::resetForTests);
    static Values v;
    return v;
}

bool isFixtureRun(const QStringList& arguments, const QSet<QString>& harnessArguments)
{
    return arguments.size() >= 2 && harnessArguments.contains(arguments.at(1));
}

// The per-user private temporary folder. Should it be unusable (for instance
// taken over by another user), a fresh folder with an unpredictable name,
// created 0700 by mkdtemp, takes its place rather than a guessable shared one;
// it is made once and remembered in `v` (whose lock the caller holds).
QString privateTemporaryFolder(Values& v)
{
    try {
        return OsPlaces::privateTemporaryDirectory();
    } catch (const FileError&) {
    }
    if (!v.freshTemporaryFolder) {
        QByteArray pattern = QFile::encodeName(OsPlaces::temporaryDirectory() + QStringLiteral("/vorlentic-XXXXXX"));
        if (!::mkdtemp(pattern.data()))
            throw FileError(FileError::Kind::mkdtemp, QStringLiteral("No private temporary folder can be made"));
        v.freshTemporaryFolder = QFile::decodeName(pattern);
    }
    return *v.freshTemporaryFolder;
}

}

namespace UITestEnvironment {

void setFixtureHarnessArguments(const QSet<QString>& names)
{
    auto& v = values();
    QMutexLocker lock(&v.mutex);
    v.harnessArguments = names;
}

QSet<QString> fixtureHarnessArguments()
{
    auto& v = values();
    QMutexLocker lock(&v.mutex);
    return v.harnessArguments;
}

bool active()
{
    auto& v = values();
    QMutexLocker lock(&v.mutex);
    if (!v.active)
        v.active = ProcessContext::arguments().contains(QStringLiteral("--ui-test"));
    return *v.active;
}

std::optional<QString> storageRoot()
{
    const bool on = active();
    auto& v = values();
    QMutexLocker lock(&v.mutex);
    if (!v.storageRoot) {
        v.storageRoot = on
            ? std::optional<QString>(privateTemporaryFolder(v) + QStringLiteral("/TalvenoraDictation-UIPreview-")
                                     + QString::number(::getpid()))
            : std::nullopt;
    }
    return *v.storageRoot;
}

std::optional<QString> fixtureLogDirectory()
{
    auto& v = values();
    QMutexLocker lock(&v.mutex);
    if (!v.fixtureLogDirectory) {
        const QStringList arguments = ProcessContext::arguments();
        // The private temporary folder is only made for a fixture run.
        v.fixtureLogDirectory = isFixtureRun(arguments, v.harnessArguments)
            ? fixtureLogDirectory(arguments, ProcessContext::environment(), privateTemporaryFolder(v),
                                  v.harnessArguments)
            : std::nullopt;
    }
    return *v.fixtureLogDirectory;
}

std::optional<QString> fixtureLogDirectory(const QStringList& arguments, const QHash<QString, QString>& environment,
                                           const QString& temporaryDirectory,
                                           const QSet<QString>& fixtureHarnessArguments)
{
    if (!isFixtureRun(arguments, fixtureHarnessArguments))
        return std::nullopt;
    if (auto chosen = TestAudioHook::logDirectory(environment))
        return chosen;
    return QDir::cleanPath(temporaryDirectory + QStringLiteral("/Vorlentic-TestLogs"));
}

void resetForTests()
{
    auto& v = values();
    QMutexLocker lock(&v.mutex);
    v.active.reset();
    v.storageRoot.reset();
    v.fixtureLogDirectory.reset();
    v.freshTemporaryFolder.reset();
}

}
