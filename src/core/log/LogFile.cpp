#include "core/log/LogFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The date and time to the second, in the process's time zone as the C
// library reads it (TZ, including POSIX rules such as
// "CET-1CEST,M3.5.0,M10.5.0/3", else /etc/localtime). A time the C library
// cannot convert is stamped in UTC.
QString secondsText(qint64 second)
{
    const time_t seconds = static_cast<time_t>(second);
    struct tm parts { };
    if (!::localtime_r(&seconds, &parts) && !::gmtime_r(&seconds, &parts))
        return QStringLiteral("0000-00-00 00:00:00");
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", parts.tm_year + 1900,
                                     parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return QString::fromLatin1(text, std::clamp(length, 0, int(sizeof text) - 1));
}

// Lines that fall in the same second reuse that second's text and only add
// their milliseconds, which keeps stamping cheap for the callers. The local
// time of a second depends on nothing else, so the reuse never changes a
// stamp (short of the process changing its time zone within that second).
std::mutex stampLock;

QString stamp(const QDateTime& at)
{
    const qint64 msecs = at.toMSecsSinceEpoch();
    const qint64 second = msecs >= 0 ? msecs / 1000 : (msecs - 999) / 1000;
    const int millis = static_cast<int>(msecs - second * 1000);

    static qint64 cachedSecond = std::numeric_limits<qint64>::min();
    static QString cachedText;
    QString text;
    {
        std::lock_guard lock(stampLock);
        if (second != cachedSecond) {
            cachedText = secondsText(second);
            cachedSecond = second;
        }
        text = cachedText;
    }
    text.reserve(text.size() + 4);
    text += QLatin1Char('.');
    text += QLatin1Char('0' + millis / 100);
    text += QLatin1Char('0' + millis / 10 % 10);
    text += QLatin1Char('0' + millis % 10);
    return text;
}

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

bool exists(const QString& path)
{
    struct stat info { };
    return ::lstat(nativePath(path).constData(), &info) == 0;
}

// Holds the exclusive advisory lock on the log folder for one append.
class FolderLock {
public:
    explicit FolderLock(const QString& folder)
        : m_fd(::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        // A folder that cannot be opened is written to without the lock.
        if (m_fd >= 0) {
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) { }
        }
    }
    ~FolderLock()
    {
        if (m_fd >= 0) {
            ::flock(m_fd, LOCK_UN);
            ::close(m_fd);
        }
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_fd;
};

void writeAll(int fd, const QByteArray& bytes)
{
    const char* next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return; // what was written stays; the rest is lost
        next += written;
        left -= written;
    }
}

}

LogFile::LogFile(QString url, std::int64_t limit, std::int64_t generations, Now now, RenameFile renameFile)
    : url(std::move(url))
    , limit(limit < 2 ? 1 : limit)
    , generations(generations < 0 ? 0 : generations)
    , now(now ? std::move(now) : Now([] { return QDateTime::currentDateTimeUtc(); }))
    , renameFile(renameFile ? std::move(renameFile) : RenameFile([](const QString& from, const QString& to) {
        return ::rename(nativePath(from).constData(), nativePath(to).constData());
    }))
{
}

QString LogFile::line(const QString& tag, const QString& message, const QDateTime& at)
{
    QString text = stamp(at);
    text.reserve(text.size() + tag.size() + message.size() + 5);
    text += QLatin1String(" [");
    text += tag;
    text += QLatin1String("] ");
    text += message;
    text += QLatin1Char('\n');
    return text;
}

QString LogFile::generationURL(std::int64_t n) const
{
    const QFileInfo live(url);
    return live.path() + QLatin1Char('/') + live.fileName() + QLatin1Char('.') + QString::number(n);
}

void LogFile::append(const QString& line) const
{
    const QString folder = QFileInfo(url).path();
    if (!QDir().mkpath(folder))
        return;
    FolderLock lock(folder);

    QByteArray bytes = line.toUtf8();
    const QByteArray live = nativePath(url);
    struct stat info { };
    if (::stat(live.constData(), &info) == 0 && info.st_size > 0
        && static_cast<std::int64_t>(info.st_size) + bytes.size() > limit) {
        if (!rotate())
            return; // the live file stays as it was; the line is dropped
        if (generations > 0)
            bytes.prepend(rotationLine());
    }

    // O_NOFOLLOW: a link planted in place of the log must not redirect it.
    const int fd = ::open(live.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    writeAll(fd, bytes);
    ::close(fd);
}

bool LogFile::rotate() const
{
    if (generations < 1)
        return ::unlink(nativePath(url).constData()) == 0;
    ::unlink(nativePath(generationURL(generations)).constData()); // usually missing
    for (std::int64_t n = generations - 1; n >= 1; --n) {
        const QString older = generationURL(n);
        if (exists(older) && renameFile(older, generationURL(n + 1)) != 0)
            return false;
    }
    return renameFile(url, generationURL(1)) == 0;
}

QByteArray LogFile::rotationLine() const
{
    const QString text = QStringLiteral("Log rotated: earlier lines are in ") + QFileInfo(generationURL(1)).fileName()
        + QStringLiteral(" (limit ") + QString::number(limit) + QStringLiteral(" bytes, ")
        + QString::number(generations) + QStringLiteral(" older file")
        + (generations == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" kept)");
    return line(QStringLiteral("INFO"), text, now()).toUtf8();
}
