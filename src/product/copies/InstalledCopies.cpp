#include "product/copies/InstalledCopies.h"

#include "core/io/AppBundle.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStorageInfo>
#include <algorithm>

namespace {

const QString product = QStringLiteral("Talvenora Quive");

// The first word of a desktop entry's Exec line, quotes removed.
QString execProgram(const QString& exec)
{
    const QString trimmed = exec.trimmed();
    if (trimmed.startsWith(u'"')) {
        const auto end = trimmed.indexOf(u'"', 1);
        return end > 0 ? trimmed.mid(1, end - 1) : QString();
    }
    return trimmed.section(u' ', 0, 0);
}

QStringList dataDirectories()
{
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share");
    QStringList folders{home};
    QString system = qEnvironmentVariable("XDG_DATA_DIRS");
    if (system.isEmpty())
        system = QStringLiteral("/usr/local/share:/usr/share");
    folders += system.split(u':', Qt::SkipEmptyParts);
    return folders;
}

}

namespace RunningCopyLocations {

QString name(RunningCopyLocation location)
{
    return ::rawValue(location);
}

}

namespace InstalledCopies {

QString canonicalPath(const QString& path)
{
    QString clean = QDir::cleanPath(path);
    const QString resolved = QFileInfo(clean).canonicalFilePath();
    if (!resolved.isEmpty())
        clean = resolved;
    while (clean.size() > 1 && clean.endsWith(u'/'))
        clean.chop(1);
    return clean;
}

bool isTransient(const QString& path)
{
    static const QStringList contained{
        QStringLiteral("/.Trash/"), QStringLiteral("/.Trashes/"), QStringLiteral("/.local/share/Trash/"),
        QStringLiteral("/.Trash-"), QStringLiteral("/.mount_"),   QStringLiteral("/Vorlentic/Updates/"),
        QStringLiteral("/.cache/")};
    static const QStringList leading{QStringLiteral("/tmp/"), QStringLiteral("/var/tmp/"),
                                     QStringLiteral("/private/tmp/")};
    for (const QString& part : contained) {
        if (path.contains(part))
            return true;
    }
    for (const QString& start : leading) {
        if (path.startsWith(start))
            return true;
    }
    return false;
}

RunningCopyLocation location(const QString& path, const QString& homeDirectory, const PathTest& isDiskImageTest)
{
    const QString clean = QDir::cleanPath(path);
    if (clean.contains(QStringLiteral("/.mount_")))
        return RunningCopyLocation::translocated;
    const QString home = QDir::cleanPath(homeDirectory);
    const QStringList installed{QStringLiteral("/usr/bin/"), QStringLiteral("/usr/local/bin/"), QStringLiteral("/opt/"),
                                home + QStringLiteral("/.local/bin/"), home + QStringLiteral("/Applications/")};
    for (const QString& prefix : installed) {
        if (clean.startsWith(prefix))
            return RunningCopyLocation::applications;
    }
    // The image test is asked only for removable mounts.
    if ((clean.startsWith(QStringLiteral("/media/")) || clean.startsWith(QStringLiteral("/run/media/")))
        && isDiskImageTest && isDiskImageTest(clean))
        return RunningCopyLocation::diskImage;
    return RunningCopyLocation::elsewhere;
}

QList<InstalledCopy> otherCopies(const QStringList& listed, const QString& running, const PathTest& exists,
                                 const VersionReader& version)
{
    QSet<QString> seen{canonicalPath(running)};
    QList<InstalledCopy> copies;
    for (const QString& candidate : listed) {
        const QString path = canonicalPath(candidate);
        if (seen.contains(path) || isTransient(path) || !exists(candidate))
            continue;
        seen.insert(path);
        copies.append(InstalledCopy{path, version(candidate)});
    }
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(copies.begin(), copies.end(), [&collator](const InstalledCopy& a, const InstalledCopy& b) {
        return collator.compare(a.path, b.path) < 0;
    });
    return copies;
}

bool isDiskImage(const QString& path)
{
    const QStorageInfo storage(path);
    return storage.isValid() && storage.device().startsWith("/dev/loop");
}

QStringList listedCopies(const QString& executableName)
{
    QStringList found;
    for (const QString& folder : dataDirectories()) {
        QDirIterator entries(folder + QStringLiteral("/applications"), {QStringLiteral("*.desktop")}, QDir::Files,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            QFile file(entries.next());
            if (!file.open(QIODevice::ReadOnly) || file.size() > 256 * 1024)
                continue;
            for (const QByteArray& line : file.readAll().split('\n')) {
                if (!line.startsWith("Exec="))
                    continue;
                const QString program = execProgram(QString::fromUtf8(line.mid(5)));
                if (QDir::isAbsolutePath(program) && QFileInfo(program).fileName() == executableName)
                    found.append(program);
                break;
            }
        }
    }
    for (const QString& folder : qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts)) {
        const QFileInfo candidate(folder + u'/' + executableName);
        if (QDir::isAbsolutePath(folder) && candidate.isFile() && candidate.isExecutable())
            found.append(candidate.absoluteFilePath());
    }
    return found;
}

std::optional<InstalledCopiesReport> current()
{
    const AppBundle& bundle = AppBundle::shared();
    if (bundle.executablePath.isEmpty())
        return std::nullopt;
    const QString running = bundle.executablePath;
    InstalledCopiesReport report;
    report.running = InstalledCopy{running, bundle.shortVersion()};
    // Another copy's version would mean running it; it stays unknown.
    report.others = otherCopies(
        listedCopies(QFileInfo(running).fileName()), running,
        [](const QString& path) { return QFileInfo::exists(path); },
        [](const QString&) { return std::optional<QString>(); });
    report.location = location(running, QDir::homePath(), &isDiskImage);
    return report;
}

QString displayPath(const QString& path, const QString& home)
{
    if (home.isEmpty())
        return path;
    if (path == home || path.startsWith(home + u'/'))
        return u'~' + path.mid(home.size());
    return path;
}

QString title(const InstalledCopiesReport& report)
{
    switch (report.location) {
    case RunningCopyLocation::translocated:
        return product + QStringLiteral(" is running from a temporary location");
    case RunningCopyLocation::diskImage:
        return product + QStringLiteral(" is running from a disk image");
    case RunningCopyLocation::elsewhere:
        return product + QStringLiteral(" is running outside an installed location");
    case RunningCopyLocation::applications:
        break;
    }
    return report.others.size() == 1
        ? QStringLiteral("Another copy of ") + product + QStringLiteral(" is on this computer")
        : QStringLiteral("Other copies of ") + product + QStringLiteral(" are on this computer");
}

QStringList explanation(const InstalledCopiesReport& report)
{
    QStringList lines;
    switch (report.location) {
    case RunningCopyLocation::translocated:
        lines << QStringLiteral("This copy runs from a temporary mount, as happens when it is opened straight from "
                                "Downloads, so start at login and updates cannot stay with it.")
              << QStringLiteral("Install ") + product + QStringLiteral(", then open it from there.");
        break;
    case RunningCopyLocation::diskImage:
        lines << QStringLiteral("Copy ") + product
                + QStringLiteral(" to an installed location, unmount the disk image, then open the app from there.");
        break;
    case RunningCopyLocation::elsewhere:
        lines << QStringLiteral("Install ") + product
                + QStringLiteral(
                     ", then open it from there. Start at login and updates work only for an installed copy.");
        break;
    case RunningCopyLocation::applications:
        break;
    }
    if (report.hasOtherCopies()) {
        lines << QStringLiteral("Start at login, the desktop's menus and updates each use one copy of ") + product
                + QStringLiteral(", which may be a different copy than the one you are using.");
        // A copy outside an installed location is told to move itself,
        // never to trash another copy.
        if (report.location == RunningCopyLocation::applications)
            lines << QStringLiteral("Move the extra copy to the Trash, then quit ") + product
                    + QStringLiteral(" and open it again from its installed location.");
    }
    return lines;
}

QString accessibilityUnavailableMessage(const QList<InstalledCopy>& others, const QString& home)
{
    const QString opening
        = QStringLiteral("The desktop's accessibility service does not answer this running copy of ") + product + u'.';
    if (others.isEmpty())
        return opening
            + QStringLiteral(" Check that assistive technologies are turned on in your desktop's settings. If they "
                             "are, copy your text, then quit and reopen the app.");
    return opening + QStringLiteral(" Another copy is installed at ") + displayPath(others.first().path, home)
        + QStringLiteral(". Move the extra copy to the Trash, then quit and reopen ") + product
        + QStringLiteral(" from its installed location.");
}

QString accessibilitySetupDetail(const QList<InstalledCopy>& others)
{
    if (!others.isEmpty())
        return QStringLiteral("Another copy of ") + product
            + QStringLiteral(" is on this computer. See the note above.");
    return QStringLiteral("The desktop's accessibility service does not answer this running copy of the app.");
}

void revealInFileManager(const InstalledCopy& copy)
{
    // The desktop's own opener picks the user's file manager; the folder is
    // passed as one argument, never through a shell.
    QProcess::startDetached(QStringLiteral("xdg-open"), {QFileInfo(copy.path).absolutePath()});
}

}
