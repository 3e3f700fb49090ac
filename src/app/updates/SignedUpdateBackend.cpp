#include "app/updates/SignedUpdateBackend.h"

#include "app/updates/UpdateFeed.h"
#include "app/updates/UpdateFeedItem.h"
#include "app/updates/UpdateSignature.h"
#include "app/updates/UpdateVersion.h"
#include "app/updates/UpdaterDelegate.h"
#include "core/error/FileError.h"
#include "core/io/AtomicFile.h"
#include "core/log/Log.h"
#include "core/store/DefaultsStore.h"
#include "core/time/Clock.h"
#include "core/time/LiveClock.h"
#include "net/HttpRequest.h"
#include "net/HttpTransport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Code = UpdateError::Code;

// What the transport's thread knows of one download while it is written.
struct DownloadSink {
    int fd = -1;
    qint64 expected = 0;
    qint64 written = 0;
    int status = 0;
    SignedUpdateBackend::ChunkWriter write;
    ~DownloadSink()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

QString stagedName(const QString& version)
{
    return QStringLiteral("release-%1").arg(version);
}

bool readOption(DefaultsStore* defaults, const QString& key, bool fallback)
{
    if (!defaults)
        return fallback;
    const auto value = defaults->object(key);
    return value && value->isBool() ? value->toBool() : fallback;
}

}

SignedUpdateBackend::SignedUpdateBackend(Options options, UpdaterDelegate& delegate, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_delegate(delegate)
{
    if (!m_options.clock)
        m_options.clock = &LiveClock::shared();
    if (!m_options.writeChunk)
        m_options.writeChunk = &SignedUpdateBackend::writeAll;
    m_automaticChecks = readOption(m_options.defaults, automaticChecksKey, true);
    m_automaticDownloads = readOption(m_options.defaults, automaticDownloadsKey, false);
}

SignedUpdateBackend::~SignedUpdateBackend()
{
    if (m_checkTimer)
        m_checkTimer->cancel();
}

bool SignedUpdateBackend::writeAll(int fd, QByteArrayView piece)
{
    qsizetype offset = 0;
    while (offset < piece.size()) {
        const ssize_t done = ::write(fd, piece.data() + offset, static_cast<size_t>(piece.size() - offset));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        offset += done;
    }
    return true;
}

void SignedUpdateBackend::start()
{
    if (m_started)
        return;
    prepareStaging();
    m_started = true;
    emit canCheckForUpdatesChanged();
    if (m_automaticChecks)
        scheduleCheck(m_options.firstCheckDelay);
}

void SignedUpdateBackend::scheduleCheck(std::chrono::milliseconds delay)
{
    if (m_checkTimer)
        m_checkTimer->cancel();
    m_checkTimer = m_options.clock->schedule(delay, [this, alive = m_lifetime.watch()] {
        if (!alive.alive())
            return;
        m_checkTimer.reset();
        checkInBackground();
        if (m_automaticChecks)
            scheduleCheck(m_options.checkInterval);
    });
}

void SignedUpdateBackend::setAutomaticallyChecksForUpdates(bool on)
{
    if (on == m_automaticChecks)
        return;
    m_automaticChecks = on;
    if (m_options.defaults)
        m_options.defaults->set(automaticChecksKey, on);
    if (!on && m_checkTimer) {
        m_checkTimer->cancel();
        m_checkTimer.reset();
    } else if (on && m_started) {
        scheduleCheck(m_options.firstCheckDelay);
    }
    emit automaticallyChecksForUpdatesChanged();
}

void SignedUpdateBackend::setAutomaticallyDownloadsUpdates(bool on)
{
    if (on == m_automaticDownloads)
        return;
    m_automaticDownloads = on;
    if (m_options.defaults)
        m_options.defaults->set(automaticDownloadsKey, on);
    emit automaticallyDownloadsUpdatesChanged();
}

void SignedUpdateBackend::checkForUpdates()
{
    if (!canCheckForUpdates())
        return;
    [[maybe_unused]] auto cycle = runCycle(true);
}

void SignedUpdateBackend::checkInBackground()
{
    // A staged release waits for its install; checking again would only
    // download it once more.
    if (!canCheckForUpdates() || m_staged)
        return;
    [[maybe_unused]] auto cycle = runCycle(false);
}

std::optional<QString> SignedUpdateBackend::stagedPath() const
{
    if (!m_staged)
        return std::nullopt;
    return m_staged->path;
}

void SignedUpdateBackend::setCycleRunning(bool running)
{
    if (running == m_cycleRunning)
        return;
    m_cycleRunning = running;
    emit canCheckForUpdatesChanged();
}

// The folder must be a real folder owned by this user with no access for
// others: a link or a shared folder could hand the install someone else's file.
QString SignedUpdateBackend::prepareStaging() const
{
    try {
        AtomicFile::ensureDirectory(m_options.stagingDirectory, 0700, true);
    } catch (const FileError& error) {
        throw UpdateError(Code::stagingUnsafe, error.description(),
                          QStringLiteral("The update folder %1 is not a private folder of this user, so nothing was "
                                         "downloaded.")
                              .arg(m_options.stagingDirectory));
    }
    return m_options.stagingDirectory;
}

void SignedUpdateBackend::refuseOlder(const UpdateFeedItem& item) const
{
    const auto order = UpdateVersion::compare(item.version, m_options.installedVersion);
    if (!UpdateVersion::parts(item.version))
        throw UpdateError(Code::feedIncomplete, QStringLiteral("feed version unreadable"),
                          QStringLiteral("The update feed names no valid version, so nothing was downloaded."));
    if (order && *order > 0)
        return;
    if (order && *order == 0)
        throw UpdateError(Code::noUpdate, QStringLiteral("feed offers the installed version"),
                          QStringLiteral("You're up to date."));
    throw UpdateError(Code::noUpdate, QStringLiteral("feed offers an older version"),
                      QStringLiteral("The update feed offers version %1, which is older than the installed version %2; "
                                     "it was not installed.")
                          .arg(item.version, m_options.installedVersion));
}

QCoro::Task<UpdateFeedItem> SignedUpdateBackend::fetchFeed()
{
    HttpRequest request;
    request.url = m_options.feedURL;
    request.method = QByteArrayLiteral("GET");
    request.timeout = std::chrono::seconds(30);
    request.setHeader(QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json"));
    auto body = std::make_shared<QByteArray>();
    auto tooLarge = std::make_shared<std::atomic<bool>>(false);
    HttpResponseHead head;
    // The reader and the task are named: GCC 12 destroys temporaries of a
    // co_await expression twice, which would drop the captured buffers early.
    const HttpTransport::BodyReader reader = [body, tooLarge](const HttpResponseHead&, QByteArrayView piece) {
        if (body->size() + piece.size() > UpdateFeed::maxDocumentBytes) {
            tooLarge->store(true);
            return true;
        }
        body->append(piece);
        return false;
    };
    try {
        auto sending = m_options.transport->send(std::move(request), reader, {});
        head = co_await sending;
    } catch (const AppError& error) {
        throw UpdateError(
            Code::feedUnreachable, error.description(),
            QStringLiteral("The update server could not be reached. Check your connection and try again."));
    }
    if (!head.isSuccess())
        throw UpdateError(
            Code::feedUnreachable, QStringLiteral("feed answered HTTP %1").arg(head.status),
            QStringLiteral("The update server could not provide the update feed (HTTP %1).").arg(head.status));
    if (tooLarge->load())
        throw UpdateError(Code::feedNotJson, QStringLiteral("feed too large"),
                          QStringLiteral("The update feed is not a valid feed document."));
    co_return UpdateFeed::read(*body, m_options.publicKey, m_options.feedURL);
}

QCoro::Task<QString> SignedUpdateBackend::download(UpdateFeedItem item)
{
    if (item.length > m_options.maxDownloadBytes)
        throw UpdateError(Code::downloadTooLarge, QStringLiteral("announced length %1").arg(item.length),
                          QStringLiteral("The update is larger than this app accepts, so it was not downloaded."));
    const QString folder = prepareStaging();
    const QString partial = folder + QStringLiteral("/download.part");
    const QString staged = folder + u'/' + stagedName(item.version);
    QFile::remove(partial);
    auto sink = std::make_shared<DownloadSink>();
    sink->expected = item.length;
    sink->write = m_options.writeChunk;
    sink->fd
        = ::open(QFile::encodeName(partial).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (sink->fd < 0)
        throw UpdateError(Code::stagingFailed,
                          QStringLiteral("open staging file: %1").arg(QString::fromLocal8Bit(std::strerror(errno))),
                          QStringLiteral("The update could not be saved in its folder."));

    HttpRequest request;
    request.url = item.url;
    request.method = QByteArrayLiteral("GET");
    request.timeout = std::chrono::seconds(60);
    HttpResponseHead head;
    // Named for the same reason as in fetchFeed: the sink holds the open file.
    const HttpTransport::BodyReader reader = [sink](const HttpResponseHead& response, QByteArrayView piece) {
        if (!response.isSuccess())
            return true;
        if (sink->written + piece.size() > sink->expected)
            throw UpdateError(Code::downloadTooLarge, QStringLiteral("download longer than announced"),
                              QStringLiteral("The download was longer than the update feed announced; it "
                                             "was deleted."));
        if (!sink->write(sink->fd, piece)) {
            const int error = errno;
            if (error == ENOSPC || error == EDQUOT)
                throw UpdateError(Code::diskFull, QStringLiteral("write: disk full"),
                                  QStringLiteral("The disk is full, so the update could not be downloaded. "
                                                 "Free some space and try again."));
            throw UpdateError(Code::stagingFailed,
                              QStringLiteral("write: %1").arg(QString::fromLocal8Bit(std::strerror(error))),
                              QStringLiteral("The update could not be saved in its folder."));
        }
        sink->written += piece.size();
        return false;
    };
    try {
        auto sending = m_options.transport->send(std::move(request), reader, {});
        head = co_await sending;
    } catch (const UpdateError&) {
        QFile::remove(partial);
        throw;
    } catch (const AppError& error) {
        QFile::remove(partial);
        throw UpdateError(Code::downloadUnreachable, error.description(),
                          QStringLiteral("The update could not be downloaded. Check your connection and try again."));
    }
    const qint64 written = sink->written;
    const bool synced = ::fsync(sink->fd) == 0;
    const int syncError = synced ? 0 : errno;
    ::close(sink->fd);
    sink->fd = -1;
    const auto refuse = [&partial](Code code, const QString& description, const QString& text) {
        QFile::remove(partial);
        return UpdateError(code, description, text);
    };
    if (!head.isSuccess())
        throw refuse(Code::downloadUnreachable, QStringLiteral("download answered HTTP %1").arg(head.status),
                     QStringLiteral("The update could not be downloaded (HTTP %1).").arg(head.status));
    if (!synced)
        throw refuse(Code::stagingFailed,
                     QStringLiteral("fsync failed: %1").arg(QString::fromLocal8Bit(std::strerror(syncError))),
                     QStringLiteral("The update could not be saved in its folder."));
    if (written != item.length)
        throw refuse(
            Code::downloadCutShort, QStringLiteral("%1 of %2 bytes").arg(written).arg(item.length),
            QStringLiteral("The download ended early (%1 of %2 bytes); it was deleted.").arg(written).arg(item.length));

    // The bytes are checked before the file is kept under its release name.
    QFile file(partial);
    bool verified = false;
    if (file.open(QIODevice::ReadOnly)) {
        if (uchar* bytes = file.map(0, file.size())) {
            verified = UpdateSignature::verify(QByteArrayView(reinterpret_cast<const char*>(bytes), file.size()),
                                               item.signature, m_options.publicKey);
            file.unmap(bytes);
        }
    }
    file.close();
    if (!verified)
        throw refuse(Code::downloadSignatureInvalid, QStringLiteral("download signature does not verify"),
                     QStringLiteral("The downloaded update does not match its signature; it was deleted and nothing "
                                    "was installed."));
    if (::rename(QFile::encodeName(partial).constData(), QFile::encodeName(staged).constData()) != 0)
        throw refuse(Code::stagingFailed, QStringLiteral("rename staged file"),
                     QStringLiteral("The update could not be saved in its folder."));
    co_return staged;
}

QCoro::Task<void> SignedUpdateBackend::runCycle(bool userInitiated)
{
    const auto alive = m_lifetime.watch();
    m_lastError.reset();
    setCycleRunning(true);
    std::optional<UpdateError> failure;
    QString version;
    try {
        prepareStaging();
        auto fetching = fetchFeed();
        const UpdateFeedItem item = co_await fetching;
        if (!alive.alive())
            co_return;
        refuseOlder(item);
        version = item.version;
        m_delegate.didFindValidUpdate(version);
        if (userInitiated || m_automaticDownloads) {
            m_delegate.willDownloadUpdate(version);
            auto downloading = download(item);
            const QString staged = co_await downloading;
            if (!alive.alive())
                co_return;
            m_delegate.didDownloadUpdate(version);
            m_staged = Staged{version, staged, item.signature};
            const auto generation = ++m_generation;
            m_delegate.willInstallUpdateOnQuit(version, [this, alive, generation] {
                if (alive.alive())
                    installNow(generation);
            });
        }
    } catch (const UpdateError& error) {
        failure = error;
    } catch (const AppError& error) {
        failure
            = UpdateError(Code::stagingFailed, error.description(), QStringLiteral("The update could not complete."));
    }
    if (!alive.alive())
        co_return;
    setCycleRunning(false);
    if (failure)
        finishWithError(*failure);
    else
        m_delegate.didFinishUpdateCycle(std::nullopt);
}

void SignedUpdateBackend::finishWithError(const UpdateError& error)
{
    m_lastError = error;
    Log::info(QStringLiteral("Update refused (%1): %2").arg(error.code(), error.description()));
    if (error.codeValue() != Code::noUpdate)
        m_delegate.didAbortWithError(error);
    m_delegate.didFinishUpdateCycle(error);
}

// The staged bytes are read once, checked again and written in one atomic
// rename over the installed executable, so what runs after the relaunch is
// exactly what was verified, and a failure leaves the old executable whole.
void SignedUpdateBackend::installNow(std::uint64_t generation)
{
    if (!m_staged || generation != m_generation)
        return;
    const Staged staged = *m_staged;
    m_delegate.willInstallUpdate(staged.version);
    try {
        const auto bytes = AtomicFile::read(staged.path, m_options.maxDownloadBytes);
        if (!bytes || !UpdateSignature::verify(*bytes, staged.signature, m_options.publicKey))
            throw UpdateError(Code::downloadSignatureInvalid, QStringLiteral("staged file changed"),
                              QStringLiteral("The downloaded update no longer matches its signature; nothing was "
                                             "installed."));
        AtomicFile::write(m_options.executablePath, *bytes, 0755);
    } catch (const UpdateError& error) {
        m_staged.reset();
        QFile::remove(staged.path);
        finishWithError(error);
        return;
    } catch (const AppError& error) {
        m_staged.reset();
        QFile::remove(staged.path);
        finishWithError(UpdateError(Code::installFailed, error.description(),
                                    QStringLiteral("The update could not be installed; the app was left as it was.")));
        return;
    }
    m_staged.reset();
    QFile::remove(staged.path);
    m_installed = true;
    emit canCheckForUpdatesChanged();
    const auto relaunch = [this, alive = m_lifetime.watch()] {
        if (alive.alive() && m_options.relaunch)
            m_options.relaunch(m_options.executablePath);
    };
    if (!m_delegate.shouldPostponeRelaunch(staged.version, relaunch))
        relaunch();
}
