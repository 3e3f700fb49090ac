#include "audio/TestAudioFiles.h"

#include "core/io/OsPlaces.h"

#include <QDir>

namespace TestAudioHook {

QString standardPath(const QString& text, const QString& base)
{
    QString path = text;
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = OsPlaces::homeDirectory() + path.mid(1);
    if (QDir::isRelativePath(path))
        path = QDir(base.isEmpty() ? QDir::currentPath() : base).filePath(path);
    return QDir::cleanPath(path);
}

std::optional<Configuration> configuration(const QHash<QString, QString>& environment)
{
    const auto read = [&](const QString& variable) -> std::optional<QString> {
        const QString value = environment.value(variable).trimmed();
        if (value.isEmpty())
            return std::nullopt;
        return standardPath(value);
    };
    Configuration result{read(fileVariable), read(directoryVariable), read(controlVariable)};
    if (!result.file && !result.directory && !result.control)
        return std::nullopt;
    return result;
}

}
