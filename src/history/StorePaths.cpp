#include "history/StorePaths.h"

#include "core/io/OsPlaces.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace StorePaths {

namespace {

QStringList components(const QString& path)
{
    return path.split(u'/', Qt::SkipEmptyParts);
}

std::optional<QStringList> resolvedComponents(const QString& path)
{
    if (!path.startsWith(u'/'))
        return std::nullopt;
    QStringList pending = components(path);
    QStringList resolved;
    int links = 0;
    while (!pending.isEmpty()) {
        const QString component = pending.takeFirst();
        if (component == u"."_s)
            continue;
        if (component == u".."_s) {
            if (!resolved.isEmpty())
                resolved.removeLast();
            continue;
        }
        const QString candidate = u"/"_s + (resolved + QStringList{component}).join(u'/');
        const QByteArray native = QFile::encodeName(candidate);
        struct stat info { };
        if (::lstat(native.constData(), &info) != 0) {
            if (errno != ENOENT)
                return std::nullopt;
            resolved.append(component);
            continue;
        }
        if (!S_ISLNK(info.st_mode)) {
            resolved.append(component);
            continue;
        }
        if (links >= linkLimit)
            return std::nullopt;
        QByteArray destination(PATH_MAX, '\0');
        const ssize_t length = ::readlink(native.constData(), destination.data(), destination.size());
        if (length < 0 || length >= destination.size())
            return std::nullopt;
        destination.truncate(length);
        const QString target = QFile::decodeName(destination);
        if (target.startsWith(u'/'))
            resolved.clear();
        ++links;
        pending = components(target) + pending;
    }
    return resolved;
}

bool startsWith(const QStringList& path, const QStringList& folder)
{
    if (path.size() < folder.size())
        return false;
    for (qsizetype i = 0; i < folder.size(); ++i) {
        if (path[i] != folder[i])
            return false;
    }
    return true;
}

}

std::optional<QString> resolved(const QString& path)
{
    const std::optional<QStringList> parts = resolvedComponents(path);
    if (!parts)
        return std::nullopt;
    return u"/"_s + parts->join(u'/');
}

QString realSupportFolder()
{
    return QDir::cleanPath(OsPlaces::supportDirectory());
}

std::optional<QString> approvedPath(const QString& path, const QString& productionPath, bool allowProductionPath)
{
    const std::optional<QStringList> target = resolvedComponents(path);
    const std::optional<QStringList> real = resolvedComponents(realSupportFolder());
    if (!target || !real)
        return std::nullopt;
    if (!allowProductionPath) {
        if (startsWith(*target, *real))
            return std::nullopt;
    } else {
        const std::optional<QStringList> production = resolvedComponents(productionPath);
        if (!production || *target != *production)
            return std::nullopt;
    }
    return u"/"_s + target->join(u'/');
}

}
