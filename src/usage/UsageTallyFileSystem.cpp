#include "usage/UsageTallyFileSystem.h"

#include "history/HistoryFile.h"

#include "core/error/FileError.h"
#include "core/io/AtomicFile.h"
#include "core/io/BoundedRead.h"

#include <QFileInfo>

UsageTallyFileSystem::ReadResult UsageTallyFileSystem::liveRead(const QString& path)
{
    try {
        return {ReadResult::Kind::data, BoundedRead::regularFile(path, maximumBytes), {}};
    } catch (const FileError& error) {
        switch (error.kind()) {
        case FileError::Kind::missing:
            return {};
        case FileError::Kind::tooLarge:
            return {ReadResult::Kind::tooLarge, {}, {}};
        default:
            return {ReadResult::Kind::failed, {}, error.description()};
        }
    }
}

bool UsageTallyFileSystem::stagedWrite(const QByteArray& bytes, const QString& path)
{
    try {
        AtomicFile::ensureDirectory(QFileInfo(path).absolutePath(), 0700);
        AtomicFile::write(path, bytes, 0600);
        return true;
    } catch (const FileError&) {
        return false;
    }
}

UsageTallyFileSystem UsageTallyFileSystem::live()
{
    return {&liveRead, &stagedWrite, &HistoryFile::renameExclusive};
}
