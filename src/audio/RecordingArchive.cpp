#include "audio/RecordingArchive.h"

#include "audio/PCMTiming.h"
#include "core/error/FileError.h"
#include "core/io/AtomicFile.h"
#include "product/Keychain.h"
#include "product/STTError.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const audioName = "audio.pcm";
const char* const manifestName = "manifest.json";
const char* const lockName = ".active.lock";
// A manifest holds metadata and section transcripts; even a day-long
// meeting stays far below this.
constexpr qint64 manifestLimit = 64 * 1024 * 1024;

namespace Message {
const QString lockOpen = QStringLiteral("Could not open the saved recording's ownership lock");
const QString busy = QStringLiteral("This recording is still being used by another recording or recovery session");
const QString createAudio = QStringLiteral("Could not create the recording recovery file");
const QString invalidFormat = QStringLiteral("The saved recording has an invalid format");
const QString invalidSections
    = QStringLiteral("The saved recording has invalid section boundaries; the audio file was preserved");
const QString closed = QStringLiteral("The recording file is closed");
const QString invalidRange = QStringLiteral("The requested saved audio range is invalid");
const QString invalidSettings = QStringLiteral("The recording's sample rate or section length is invalid");
}

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

QString joined(const QString& folder, const char* name)
{
    return folder + QLatin1Char('/') + QLatin1String(name);
}

[[noreturn]] void fileFailure(FileError::Kind kind, const char* operation, const QString& path, int error = errno)
{
    throw FileError(kind,
                    QStringLiteral("%1 failed for %2: %3")
                        .arg(QLatin1String(operation), path, QString::fromLocal8Bit(std::strerror(error))));
}

void closeQuietly(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Creates the folder and every missing parent as 0700: recordings are
// private, and so is the way to them that this code makes.
void makePrivateDirectories(const QString& path)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current;
    for (const QString& part : parts) {
        current += QLatin1Char('/') + part;
        const QByteArray name = native(current);
        if (::mkdir(name.constData(), 0700) == 0) {
            ::chmod(name.constData(), 0700); // a narrow umask must not lock the owner out
            continue;
        }
        if (errno != EEXIST)
            fileFailure(FileError::Kind::mkdir, "mkdir", current);
    }
    struct stat info { };
    if (::stat(native(clean).constData(), &info) != 0)
        fileFailure(FileError::Kind::stat, "stat", clean);
    if (!S_ISDIR(info.st_mode))
        throw FileError(FileError::Kind::notDirectory, QStringLiteral("%1 is not a folder").arg(clean));
}

qint64 segmentBytesFor(double sampleRate, Clock::Duration segment)
{
    const double product = std::chrono::duration<double>(segment).count() * sampleRate;
    if (!std::isfinite(sampleRate) || sampleRate <= 0 || !std::isfinite(product) || product < 1
        || product >= double(std::numeric_limits<qint64>::max() / 2))
        throw STTError::connection(Message::invalidSettings);
    return 2 * qint64(std::trunc(product));
}

bool isRealDirectory(const QString& path)
{
    struct stat info { };
    return ::lstat(native(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Non-hidden entries of the root, in listing order; a listing error gives
// none.
QStringList candidateFolders(const QString& root)
{
    const QDir folder(root);
    if (!folder.exists())
        return {};
    QStringList result;
    const QStringList names
        = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString& name : names) {
        if (name.startsWith(QLatin1Char('.')))
            continue;
        const QString path = folder.filePath(name);
        // A link could lead the lock and the deletion somewhere else.
        if (isRealDirectory(path))
            result.append(path);
    }
    return result;
}

// Creation ("birth") time in nanoseconds, or nothing where the file system
// does not keep it.
std::optional<__int128> creationTime(const QString& path)
{
    struct statx info { };
    if (::statx(AT_FDCWD, native(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &info) != 0)
        return std::nullopt;
    if (!(info.stx_mask & STATX_BTIME))
        return std::nullopt;
    return __int128(info.stx_btime.tv_sec) * 1000000000 + info.stx_btime.tv_nsec;
}

bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

}

QString RecordingArchive::root()
{
    // The key store's folder is the product's support folder (or the UI-test
    // storage root); recordings live beside the keys.
    return QDir(Keychain::directory()).filePath(QStringLiteral("Recovery"));
}

RecordingArchive::RecordingArchive(double sampleRate, const QString& engine, Clock::Duration segment,
                                   const QString& root, std::optional<Configuration> configuration,
                                   std::optional<QString> mode, std::optional<QString> translationTarget,
                                   const Clock& clock)
    : m_clock(&clock)
{
    const qint64 segmentBytes = segmentBytesFor(sampleRate, segment);
    m_directory = QDir(root).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());

    m_manifest.created = m_clock->wallTime().toUTC();
    m_manifest.sampleRate = sampleRate;
    m_manifest.engine = engine;
    m_manifest.segmentBytes = segmentBytes;
    m_manifest.configuration = std::move(configuration);
    m_manifest.mode = std::move(mode);
    m_manifest.translationTarget = std::move(translationTarget);

    makePrivateDirectories(m_directory);
    try {
        m_ownership = acquireOwnership(m_directory);
        const QString audio = audioURL();
        m_writer
            = ::open(native(audio).constData(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_writer < 0)
            throw STTError::connection(Message::createAudio);
        ::fchmod(m_writer, 0600);
        checkpoint();
    } catch (...) {
        // Nothing was recorded yet: leave no folder without a manifest behind,
        // since neither the retry list nor the sweep would ever take it.
        closeQuietly(m_writer);
        QDir(m_directory).removeRecursively();
        closeQuietly(m_ownership);
        throw;
    }
}

RecordingArchive::RecordingArchive(const QString& directory, bool acquireOwnership, const Clock& clock)
    : m_directory(directory)
    , m_clock(&clock)
{
    try {
        if (acquireOwnership)
            m_ownership = RecordingArchive::acquireOwnership(m_directory);

        const QString manifestPath = path(manifestName);
        const std::optional<QByteArray> json = AtomicFile::read(manifestPath, manifestLimit);
        if (!json)
            fileFailure(FileError::Kind::missing, "open", manifestPath, ENOENT);
        m_manifest = Manifest::decode(*json);

        const QString audio = audioURL();
        struct stat info { };
        if (::lstat(native(audio).constData(), &info) != 0)
            fileFailure(FileError::Kind::stat, "stat", audio);
        if (!S_ISREG(info.st_mode))
            throw STTError::connection(Message::invalidFormat);
        const int probe = ::open(native(audio).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (probe < 0)
            throw STTError::connection(Message::invalidFormat);
        ::close(probe);
        if (!std::isfinite(m_manifest.sampleRate) || m_manifest.sampleRate <= 0 || m_manifest.segmentBytes < 1
            || m_manifest.segmentBytes % 2 != 0)
            throw STTError::connection(Message::invalidFormat);

        // A crash or a full disk in the middle of a write can leave half a
        // sample at the end. Every whole sample before it is still good audio,
        // so it is kept and the stray byte is simply not counted.
        const qint64 usable = qint64(info.st_size) & ~qint64(1);

        if (m_manifest.segmentEnds && !m_manifest.segmentEnds->empty()) {
            qint64 previous = 0;
            for (qint64 end : *m_manifest.segmentEnds) {
                if (end < 1 || end % 2 != 0 || end > usable || end <= previous)
                    throw STTError::connection(Message::invalidSections);
                previous = end;
            }
        }
        // The file is the truth: bytes written after the last checkpoint
        // before a crash are kept and counted.
        m_manifest.byteCount = usable;
    } catch (...) {
        closeQuietly(m_ownership);
        throw;
    }
}

RecordingArchive::~RecordingArchive()
{
    closeQuietly(m_writer);
    releaseOwnership();
}

QString RecordingArchive::path(const char* name) const
{
    return joined(m_directory, name);
}

QString RecordingArchive::audioURL() const
{
    return path(audioName);
}

Clock::Duration RecordingArchive::duration() const
{
    return PCMTiming(m_manifest.sampleRate).ofBytes(m_manifest.byteCount);
}

int RecordingArchive::acquireOwnership(const QString& directory)
{
    const QString lock = joined(directory, lockName);
    const int fd = ::open(native(lock).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw STTError::connection(Message::lockOpen);
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(fd);
        throw STTError::connection(Message::busy);
    }
    return fd;
}

void RecordingArchive::releaseOwnership()
{
    closeQuietly(m_ownership);
}

void RecordingArchive::checkpoint()
{
    if (m_writer >= 0 && ::fsync(m_writer) != 0)
        fileFailure(FileError::Kind::fsync, "fsync", audioURL());
    // Created 0600 before a byte is written, then renamed over the old one.
    AtomicFile::write(path(manifestName), m_manifest.encoded(), 0600);
    m_lastSync = m_clock->uptime();
}

void RecordingArchive::append(const QByteArray& pcm)
{
    if (m_writer < 0)
        throw STTError::connection(Message::closed);
    if (!writeAll(m_writer, pcm.constData(), pcm.size())) {
        const int error = errno;
        // A part of the chunk may have reached the file; cut it off so the
        // file keeps ending on the last whole chunk that was counted.
        if (::ftruncate(m_writer, m_manifest.byteCount) != 0) {
            // Nothing more to do here: a reopen still drops a stray half sample.
        }
        fileFailure(FileError::Kind::write, "write", audioURL(), error);
    }
    m_manifest.byteCount += pcm.size();
    if (!m_lastSync || m_clock->uptime() - *m_lastSync >= std::chrono::seconds(1))
        checkpoint();
}

void RecordingArchive::finishSegment(qint64 offset)
{
    if (!m_manifest.segmentEnds)
        m_manifest.segmentEnds.emplace();
    auto& ends = *m_manifest.segmentEnds;
    if ((ends.empty() && offset > 0) || (!ends.empty() && offset > ends.back()))
        ends.push_back(offset);
    checkpoint();
}

std::vector<RecordingArchive::Range> RecordingArchive::segmentRanges() const
{
    std::vector<qint64> ends;
    if (m_manifest.segmentEnds) {
        ends = *m_manifest.segmentEnds;
    } else if (m_manifest.segmentBytes >= 1) {
        for (qint64 end = m_manifest.segmentBytes; end <= m_manifest.byteCount; end += m_manifest.segmentBytes)
            ends.push_back(end);
    }
    if ((ends.empty() ? 0 : ends.back()) < m_manifest.byteCount)
        ends.push_back(m_manifest.byteCount);
    std::vector<Range> ranges;
    ranges.reserve(ends.size());
    qint64 start = 0;
    for (qint64 end : ends) {
        ranges.emplace_back(start, end);
        start = end;
    }
    return ranges;
}

void RecordingArchive::recordTranscript(const QString& text, int segment)
{
    m_manifest.transcripts.insert(QString::number(segment), text);
    checkpoint();
}

bool RecordingArchive::isComplete() const
{
    if (m_manifest.lastError)
        return false;
    const std::size_t count = segmentRanges().size();
    if (count == 0)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!m_manifest.transcripts.contains(QString::number(i)))
            return false;
    }
    return true;
}

void RecordingArchive::recordFailure(const QString& message)
{
    m_manifest.lastError = message;
    m_manifest.keptAfterEmptyResultAt.reset();
    try {
        checkpoint();
    } catch (const std::exception&) {
        // The mark is kept in memory; the next checkpoint writes it.
    }
}

void RecordingArchive::clearFailure()
{
    if (!m_manifest.lastError)
        return;
    m_manifest.lastError.reset();
    try {
        checkpoint();
    } catch (const std::exception&) {
    }
}

void RecordingArchive::recordMode(const QString& mode, const std::optional<QString>& translationTarget)
{
    m_manifest.mode = mode;
    m_manifest.translationTarget = translationTarget;
    try {
        checkpoint();
    } catch (const std::exception&) {
    }
}

void RecordingArchive::keepAfterEmptyResult(const QDateTime& at)
{
    // Blank sections count as untranscribed, so a retry transcribes them again.
    for (auto it = m_manifest.transcripts.begin(); it != m_manifest.transcripts.end();) {
        if (it.value().trimmed().isEmpty())
            it = m_manifest.transcripts.erase(it);
        else
            ++it;
    }
    m_manifest.keptAfterEmptyResultAt = at;
    close();
    releaseOwnership();
}

void RecordingArchive::close()
{
    // An object that closed and released the recording must not overwrite a
    // manifest that a new owner has written since.
    if (m_writer < 0 && m_ownership < 0)
        return;
    checkpoint();
    if (m_writer >= 0) {
        const int fd = std::exchange(m_writer, -1);
        // Linux releases the descriptor even when close reports an error, so
        // it is never closed a second time.
        if (::close(fd) != 0)
            fileFailure(FileError::Kind::close, "close", audioURL());
    }
}

QByteArray RecordingArchive::read(qint64 offset, qint64 count) const
{
    const qint64 total = m_manifest.byteCount;
    if (offset < 0 || count < 0 || offset > total || count > total - offset)
        throw STTError::connection(Message::invalidRange);
    const QString audio = audioURL();
    int fd = ::open(native(audio).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        fileFailure(FileError::Kind::open, "open", audio);
    QByteArray bytes(count, Qt::Uninitialized);
    qint64 done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd, bytes.data() + done, size_t(count - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            closeQuietly(fd);
            fileFailure(FileError::Kind::read, "read", audio, error);
        }
        if (n == 0)
            break;
        done += n;
    }
    closeQuietly(fd);
    if (done < count)
        throw STTError::connection(
            QStringLiteral("Saved audio is incomplete: expected %1 bytes, read %2").arg(count).arg(done));
    return bytes;
}

void RecordingArchive::remove()
{
    if (m_ownership < 0) {
        try {
            m_ownership = acquireOwnership(m_directory);
        } catch (const STTError&) {
            return; // owned elsewhere: never delete a live recording
        }
    }
    closeQuietly(m_writer);
    QDir(m_directory).removeRecursively();
    releaseOwnership();
}

void RecordingArchive::discardPending(const QString& directory)
{
    int lock = acquireOwnership(directory);
    const bool removed = QDir(directory).removeRecursively();
    closeQuietly(lock);
    if (!removed)
        throw FileError(FileError::Kind::remove, QStringLiteral("removing %1 failed").arg(directory));
}

qint64 RecordingArchive::savedAudioBytes(const QString& directory)
{
    struct stat info { };
    if (::lstat(native(joined(directory, audioName)).constData(), &info) != 0)
        return 0;
    return qint64(info.st_size);
}

QStringList RecordingArchive::pending(const QString& root)
{
    return pending(root, creationTime);
}

QStringList RecordingArchive::pending(const QString& root, const CreationTime& creationTime)
{
    struct Entry {
        QString path;
        std::optional<__int128> created;
    };
    std::vector<Entry> kept;
    for (const QString& folder : candidateFolders(root)) {
        struct stat info { };
        if (::lstat(native(joined(folder, manifestName)).constData(), &info) != 0)
            continue;
        int lock = -1;
        try {
            lock = acquireOwnership(folder);
        } catch (const STTError&) {
            continue; // live, in this process or another
        }
        closeQuietly(lock);
        kept.push_back({folder, creationTime(folder)});
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Entry& a, const Entry& b) {
        if (!a.created || !b.created)
            return a.created.has_value() && !b.created.has_value();
        return *a.created > *b.created;
    });
    QStringList result;
    for (const Entry& entry : kept)
        result.append(entry.path);
    return result;
}

int RecordingArchive::sweepCompleted(const QString& root, std::chrono::seconds olderThan, const QDateTime& now)
{
    int removed = 0;
    const qint64 limitMs = qint64(olderThan.count()) * 1000;
    for (const QString& folder : candidateFolders(root)) {
        int lock = -1;
        try {
            lock = acquireOwnership(folder);
        } catch (const STTError&) {
            continue; // an owned recording is never touched
        }
        try {
            const RecordingArchive archive(folder, false);
            const Manifest& m = archive.manifest();
            const bool eligible = archive.isComplete() || (m.byteCount == 0 && m.transcripts.isEmpty())
                || m.keptAfterEmptyResultAt.has_value();
            if (eligible) {
                const QDateTime since = m.keptAfterEmptyResultAt.value_or(m.created);
                if (since.msecsTo(now) > limitMs && QDir(folder).removeRecursively())
                    ++removed;
            }
        } catch (const std::exception&) {
            // Unreadable recordings are kept for the user to retry or discard.
        }
        closeQuietly(lock);
    }
    return removed;
}
