#include "core/io/BoundedRead.h"

#include "core/error/FileError.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BoundedRead {
namespace {

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Closes the descriptor whichever way the read ends.
struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

FileError tooLarge(qint64 maxBytes)
{
    return FileError(FileError::Kind::tooLarge, QStringLiteral("the file is larger than %1").arg(sizeText(maxBytes)));
}

}

QString sizeText(qint64 bytes)
{
    constexpr qint64 mebibyte = 1024 * 1024;
    if (bytes > 0 && bytes % mebibyte == 0)
        return QStringLiteral("%1 MB").arg(bytes / mebibyte);
    return QStringLiteral("%1 bytes").arg(bytes);
}

QByteArray regularFile(const QString& path, qint64 maxBytes, Links links)
{
    // Without O_NONBLOCK, opening a pipe waits for a writer that may never come.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (links == Links::refuse)
        flags |= O_NOFOLLOW;
    const Descriptor file{::open(QFile::encodeName(path).constData(), flags)};
    if (file.fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            throw FileError(FileError::Kind::missing, systemText(error));
        if (error == ELOOP && links == Links::refuse)
            throw FileError(FileError::Kind::symlink, QStringLiteral("the file is a symbolic link"));
        throw FileError(FileError::Kind::open, systemText(error));
    }
    struct stat info { };
    if (::fstat(file.fd, &info) != 0)
        throw FileError(FileError::Kind::stat, systemText(errno));
    if (S_ISDIR(info.st_mode))
        throw FileError(FileError::Kind::notRegular, systemText(EISDIR));
    if (!S_ISREG(info.st_mode))
        throw FileError(FileError::Kind::notRegular, QStringLiteral("not a regular file"));
    if (info.st_size > maxBytes)
        throw tooLarge(maxBytes);

    // The size is only a hint: what counts is what the reads return.
    QByteArray data;
    data.reserve(qsizetype(std::min<qint64>(info.st_size, maxBytes)) + 1);
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileError(FileError::Kind::read, systemText(errno));
        if (n == 0)
            return data;
        if (data.size() + n > maxBytes)
            throw tooLarge(maxBytes);
        data.append(buffer, n);
    }
}

}
