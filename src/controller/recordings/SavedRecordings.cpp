#include "controller/recordings/SavedRecordings.h"

#include "audio/RecordingArchive.h"

#include <QDir>
#include <QFileInfo>

namespace SavedRecordings {

std::optional<QString> countMessage(qsizetype count)
{
    if (count <= 0)
        return std::nullopt;
    return QString::number(count) + QStringLiteral(" saved recording") + (count == 1 ? QString() : QStringLiteral("s"))
        + QStringLiteral(" available to retry");
}

Listing list(const QString& root)
{
    Listing listing;
    listing.folders = RecordingArchive::pending(root);
    listing.message = countMessage(listing.folders.size());
    return listing;
}

bool discardAll(const QStringList& folders)
{
    bool allDiscarded = true;
    for (const QString& folder : folders) {
        try {
            RecordingArchive::discardPending(folder);
        } catch (...) {
            allDiscarded = false;
        }
    }
    return allDiscarded;
}

int sweepFinished(const QString& root, const QDateTime& now)
{
    return RecordingArchive::sweepCompleted(root, keepFinishedFor, now);
}

QString sweepLogLine(int removed)
{
    return QStringLiteral("Recovery sweep removed ") + QString::number(removed) + QStringLiteral(" completed recording")
        + (removed == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" older than 24 hours");
}

bool sameDirectory(const QString& a, const QString& b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

std::optional<QString> savedRecording(const QString& folder, const QStringList& listed)
{
    for (const QString& entry : listed) {
        if (sameDirectory(entry, folder))
            return RecordingArchive::savedAudioBytes(entry) >= 1 ? std::optional(entry) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> retryAddress(const std::optional<QString>& folder, const QStringList& listed)
{
    if (!folder)
        return std::nullopt;
    if (auto entry = savedRecording(*folder, listed))
        return entry;
    if (RecordingArchive::savedAudioBytes(*folder) >= 1)
        return folder;
    return std::nullopt;
}

bool cardRecordingDisposable(const QString& folder)
{
    try {
        const RecordingArchive archive(folder, false);
        return archive.isComplete() && archive.manifest().mode.value_or(QString()) != meetingTranscriptMode;
    } catch (...) {
        return false;
    }
}
}
