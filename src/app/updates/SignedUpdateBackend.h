#pragma once
// Our own update mechanism: a feed over HTTPS signed with Ed25519, a release
// file downloaded into a private 0700 staging folder and checked against the
// build's public key before it is kept, and an install that re-checks the
// staged bytes and atomically replaces the installed executable, then
// relaunches it. Older or equal versions are refused; nothing downloaded is
// made executable or run before its signature checks out. Main thread; the
// download itself is written on the transport's thread.
#include "app/updates/UpdateError.h"
#include "core/shared/LifetimeGuard.h"
#include "core/time/TimerHandle.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class Clock;
class DefaultsStore;
class HttpTransport;
class UpdaterDelegate;
struct UpdateFeedItem;

class SignedUpdateBackend final : public QObject {
    Q_OBJECT
public:
    // Writes a piece of the download to the open file; returns false with
    // errno set when it could not (a full disk gives ENOSPC).
    using ChunkWriter = std::function<bool(int fd, QByteArrayView piece)>;

    struct Options {
        QUrl feedURL;
        QByteArray publicKey;
        QString installedVersion;
        // The installed executable an install replaces (links resolved).
        QString executablePath;
        QString stagingDirectory;
        std::shared_ptr<HttpTransport> transport;
        Clock* clock = nullptr;
        DefaultsStore* defaults = nullptr;
        ChunkWriter writeChunk;
        // Starts the new executable once the application has quit.
        std::function<void(const QString& executable)> relaunch;
        qint64 maxDownloadBytes = qint64(1) << 30;
        std::chrono::milliseconds firstCheckDelay{std::chrono::minutes(1)};
        std::chrono::milliseconds checkInterval{std::chrono::hours(24)};
    };

    static inline const QString automaticChecksKey = QStringLiteral("updateAutomaticChecks");
    static inline const QString automaticDownloadsKey = QStringLiteral("updateAutomaticDownloads");

    SignedUpdateBackend(Options options, UpdaterDelegate& delegate, QObject* parent = nullptr);
    ~SignedUpdateBackend() override;

    // Makes the staging folder private and schedules automatic checks;
    // throws UpdateError when the staging folder is unsafe.
    void start();

    bool canCheckForUpdates() const { return m_started && !m_cycleRunning && !m_installed; }
    bool automaticallyChecksForUpdates() const { return m_automaticChecks; }
    bool automaticallyDownloadsUpdates() const { return m_automaticDownloads; }
    void setAutomaticallyChecksForUpdates(bool on);
    void setAutomaticallyDownloadsUpdates(bool on);

    // A check the user asked for: a newer release is downloaded and staged
    // even when automatic downloads are off.
    void checkForUpdates();
    // A check run by the schedule.
    void checkInBackground();

    // The staged release file, when one waits to be installed.
    std::optional<QString> stagedPath() const;
    // Why the last cycle or install was refused; none after a good one.
    const std::optional<UpdateError>& lastError() const { return m_lastError; }

    // The live writer: write(2) until the piece is written.
    static bool writeAll(int fd, QByteArrayView piece);

signals:
    void canCheckForUpdatesChanged();
    void automaticallyChecksForUpdatesChanged();
    void automaticallyDownloadsUpdatesChanged();

private:
    struct Staged {
        QString version;
        QString path;
        QByteArray signature;
    };

    QCoro::Task<void> runCycle(bool userInitiated);
    QCoro::Task<UpdateFeedItem> fetchFeed();
    QCoro::Task<QString> download(UpdateFeedItem item);
    void refuseOlder(const UpdateFeedItem& item) const;
    QString prepareStaging() const;
    void installNow(std::uint64_t generation);
    void finishWithError(const UpdateError& error);
    void setCycleRunning(bool running);
    void scheduleCheck(std::chrono::milliseconds delay);

    Options m_options;
    UpdaterDelegate& m_delegate;
    bool m_started = false;
    bool m_cycleRunning = false;
    bool m_installed = false;
    bool m_automaticChecks = true;
    bool m_automaticDownloads = false;
    std::uint64_t m_generation = 0;
    std::optional<Staged> m_staged;
    std::optional<UpdateError> m_lastError;
    std::optional<TimerHandle> m_checkTimer;
    LifetimeGuard m_lifetime;
};
