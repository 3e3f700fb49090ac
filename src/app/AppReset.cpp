#include "app/AppReset.h"

#include "core/error/FileError.h"
#include "core/store/DefaultsStore.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace {

void removeFolder(const QString& path)
{
    std::error_code error;
    std::filesystem::remove_all(std::filesystem::path(path.toStdString()), error);
    if (error && error != std::errc::no_such_file_or_directory)
        throw FileError(FileError::Kind::remove,
                        QStringLiteral("Could not delete %1: %2").arg(path, QString::fromStdString(error.message())));
}

}

void AppReset::erase(DefaultsStore& defaults, const std::function<bool()>& synchronize, const QStringList& directories,
                     const std::function<void()>& clearCredentials)
{
    clearCredentials();
    for (const QString& folder : directories)
        removeFolder(folder);

    std::vector<std::pair<QString, QJsonValue>> kept;
    for (const QString& key : {initialPolicyAppliedKey, explicitChoiceKey, freshProfilePendingKey}) {
        if (const auto value = defaults.object(key))
            kept.emplace_back(key, *value);
    }
    for (const QString& key : defaults.dictionaryRepresentation().keys())
        defaults.remove(key);
    for (const auto& [key, value] : kept)
        defaults.set(key, value);
    defaults.set(initialPolicyAppliedKey, true);
    if (!synchronize())
        throw FileError(FileError::Kind::write, QStringLiteral("The settings could not be written after the reset."));
}
