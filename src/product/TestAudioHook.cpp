#include "product/TestAudioHook.h"

#include "core/io/OsPlaces.h"

#include <QDir>

namespace TestAudioHook {

std::optional<QString> logDirectory(const QHash<QString, QString>& environment)
{
    const auto found = environment.constFind(QString::fromLatin1(logDirectoryVariable));
    if (found == environment.constEnd())
        return std::nullopt;
    QString path = found->trimmed();
    if (path.isEmpty())
        return std::nullopt;
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path.replace(0, 1, OsPlaces::homeDirectory());
    if (!path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    return QDir::cleanPath(path);
}

}
