#pragma once
// Where the running copy lives, which other copies of the application exist,
// and the title and advice that explain them. Looks only: nothing here moves,
// deletes or changes a copy. The rules take their system facts as arguments,
// so they apply to any given paths; current() applies them to this machine.
#include "product/copies/InstalledCopiesReport.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace InstalledCopies {

using PathTest = std::function<bool(const QString& path)>;
using VersionReader = std::function<std::optional<QString>(const QString& path)>;

// The running executable's report; none when its path is unknown.
std::optional<InstalledCopiesReport> current();

RunningCopyLocation location(const QString& path, const QString& homeDirectory, const PathTest& isDiskImage);
QList<InstalledCopy> otherCopies(const QStringList& listed, const QString& running, const PathTest& exists,
                                 const VersionReader& version);
// "." and ".." removed, links resolved, no trailing "/".
QString canonicalPath(const QString& path);
// Copies in a trash, a temporary mount or folder, a cache, or the update
// staging folder are not counted.
bool isTransient(const QString& path);
// A path under /media or /run/media whose file system comes from a loop
// device (a mounted image).
bool isDiskImage(const QString& path);
// Executables named `executableName` that desktop entries in the XDG
// application folders start, and those on the PATH.
QStringList listedCopies(const QString& executableName);

// "~" for the home folder.
QString displayPath(const QString& path, const QString& home);

QString title(const InstalledCopiesReport& report);
QStringList explanation(const InstalledCopiesReport& report);
QString accessibilityUnavailableMessage(const QList<InstalledCopy>& otherCopies, const QString& home);
QString accessibilitySetupDetail(const QList<InstalledCopy>& otherCopies);

// Opens the file manager at the folder that holds the copy.
void revealInFileManager(const InstalledCopy& copy);

}
