#include "core/io/AtomicFile.h"

#include "core/error/FileError.h"
#include "core/io/BoundedRead.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString osError(const char* operation, const QString& path, int error)
{
    return QStringLiteral("%1 failed for %2: %3")
        .arg(QLatin1String(operation), path, QString::fromLocal8Bit(std::strerror(error)));
}

[[noreturn]] void fail(FileError::Kind kind, const char* operation, const QString& path, int error = errno)
{
    throw FileError(kind, osError(operation, path, error));
}

bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

void syncDirectoryOf(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}

namespace AtomicFile {

void write(const QString& path, const QByteArray& bytes, mode_t mode)
{
    writeIfAllowed(path, bytes, {}, mode);
}

bool writeIfAllowed(const QString& path, const QByteArray& bytes, const std::function<bool()>& gate, mode_t mode)
{
    const QString folder = QFileInfo(path).absolutePath();
    QByteArray pattern = QFile::encodeName(folder + QLatin1Char('/') + QLatin1Char('.') + QFileInfo(path).fileName()
                                           + QStringLiteral(".tmp-XXXXXX"));
    // mkostemp creates the file 0600; fchmod sets the final mode before any
    // byte is written, so the content is never readable more widely.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        fail(FileError::Kind::createTemporary, "create", path);
    const QString temporary = QFile::decodeName(pattern);
    auto abandon = [&](FileError::Kind kind, const char* operation) {
        const int error = errno;
        ::close(fd);
        ::unlink(pattern.constData());
        fail(kind, operation, path, error);
    };
    if (::fchmod(fd, mode) != 0)
        abandon(FileError::Kind::chmod, "chmod");
    if (!writeAll(fd, bytes.constData(), bytes.size()))
        abandon(FileError::Kind::write, "write");
    if (::fsync(fd) != 0)
        abandon(FileError::Kind::fsync, "fsync");
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(pattern.constData());
        fail(FileError::Kind::close, "close", path, error);
    }
    if (gate && !gate()) {
        ::unlink(pattern.constData());
        return false;
    }
    if (::rename(pattern.constData(), QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        ::unlink(pattern.constData());
        fail(FileError::Kind::rename, "rename", path, error);
    }
    Q_UNUSED(temporary);
    syncDirectoryOf(path);
    return true;
}

std::optional<QString> targetProblem(const QString& path)
{
    const QFileInfo target(path);
    if (target.isDir())
        return path + QStringLiteral(" is a folder");
    const QFileInfo folder(target.absolutePath());
    if (!folder.exists())
        return QStringLiteral("the folder ") + folder.filePath() + QStringLiteral(" does not exist");
    if (!folder.isDir())
        return folder.filePath() + QStringLiteral(" is not a folder");
    return std::nullopt;
}

std::optional<QByteArray> read(const QString& path, qint64 maxBytes)
{
    try {
        return BoundedRead::regularFile(path, maxBytes, BoundedRead::Links::refuse);
    } catch (const FileError& error) {
        if (error.kind() == FileError::Kind::missing)
            return std::nullopt;
        throw FileError(error.kind(), path + QStringLiteral(": ") + error.description());
    }
}

bool renameWithoutReplacing(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) {
        syncDirectoryOf(to);
        return true;
    }
    if (errno == EEXIST)
        return false;
    if (errno == EINVAL || errno == ENOSYS) {
        // File systems without RENAME_NOREPLACE: a hard link fails on an
        // existing target just the same, then the source name goes.
        if (::link(source.constData(), target.constData()) == 0) {
            ::unlink(source.constData());
            syncDirectoryOf(to);
            return true;
        }
        if (errno == EEXIST)
            return false;
    }
    fail(FileError::Kind::rename, "rename", from);
}

std::optional<QString> moveAside(const QString& path, const QDateTime& when)
{
    const QString base = path + QStringLiteral(".malformed-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = attempt == 0 ? base : base + QLatin1Char('-') + QString::number(attempt);
        try {
            if (renameWithoutReplacing(path, candidate))
                return candidate;
        } catch (const FileError&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void ensureDirectory(const QString& path, mode_t mode, bool requirePrivate)
{
    const QString clean = QDir::cleanPath(path);
    const QString parent = QFileInfo(clean).absolutePath();
    if (parent != clean && !QFileInfo(parent).isDir())
        QDir().mkpath(parent);
    const QByteArray native = QFile::encodeName(clean);
    if (::mkdir(native.constData(), mode) == 0)
        ::chmod(native.constData(), mode); // the umask must not narrow or widen it
    else if (errno != EEXIST)
        fail(FileError::Kind::mkdir, "mkdir", clean);
    struct stat info { };
    if (::lstat(native.constData(), &info) != 0)
        fail(FileError::Kind::stat, "stat", clean);
    if (!S_ISDIR(info.st_mode))
        throw FileError(FileError::Kind::notDirectory, QStringLiteral("%1 is not a folder").arg(clean));
    if (!requirePrivate)
        return;
    if (info.st_uid != ::getuid())
        throw FileError(FileError::Kind::notOwner, QStringLiteral("%1 belongs to another user").arg(clean));
    if ((info.st_mode & 0077) != 0)
        throw FileError(FileError::Kind::notPrivate, QStringLiteral("%1 is open to other users").arg(clean));
}

}
