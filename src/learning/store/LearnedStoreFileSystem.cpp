#include "learning/store/LearnedStoreFileSystem.h"

#include "core/error/FileError.h"
#include "core/io/AtomicFile.h"

#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder and every missing parent, each made owner-only; an existing
// folder is left as it is.
bool makeFolders(const QString& folder)
{
    const QStringList parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path;
    for (const QString& part : parts) {
        path += QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(path);
        if (::mkdir(native.constData(), 0700) == 0) {
            ::chmod(native.constData(), 0700); // the umask must not narrow it
            continue;
        }
        if (errno != EEXIST)
            return false;
    }
    struct stat info { };
    return ::stat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

}

LearnedStoreFileSystem::ReadResult LearnedStoreFileSystem::liveRead(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? ReadResult::ofMissing() : ReadResult::ofFailure(errno);
    QByteArray data;
    char buffer[readChunk];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return ReadResult::ofFailure(error);
        }
        if (n == 0)
            break;
        data.append(buffer, n);
        if (data.size() > largestFile) {
            ::close(fd);
            return ReadResult::ofFailure(EFBIG);
        }
    }
    ::close(fd);
    return ReadResult::ofData(std::move(data));
}

LearnedStoreFileSystem::StagedWriteResult LearnedStoreFileSystem::liveStagedWrite(const QByteArray& bytes,
                                                                                  const QString& path, const Gate& gate)
{
    if (!makeFolders(QFileInfo(path).absolutePath()))
        return StagedWriteResult::failed;
    try {
        return AtomicFile::writeIfAllowed(path, bytes, gate ? gate : Gate([] { return true; }), 0600)
            ? StagedWriteResult::written
            : StagedWriteResult::refused;
    } catch (const FileError&) {
        return StagedWriteResult::failed;
    }
}

bool LearnedStoreFileSystem::liveRenameExclusive(const QString& source, const QString& target)
{
    try {
        return AtomicFile::renameWithoutReplacing(source, target);
    } catch (const FileError&) {
        return false;
    }
}

LearnedStoreFileSystem LearnedStoreFileSystem::live()
{
    LearnedStoreFileSystem system;
    system.read = &liveRead;
    system.write = [](const QByteArray& bytes, const QString& path) {
        return liveStagedWrite(bytes, path, {}) == StagedWriteResult::written;
    };
    system.renameExclusive = &liveRenameExclusive;
    system.stagedWrite = &liveStagedWrite;
    return system;
}
