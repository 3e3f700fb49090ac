// The update driver and its signed-update backend against a loopback feed,
// with a key pair made for the test: a good release is staged and swapped in
// for the installed executable, and every bad feed or download is refused
// with the installed copy untouched and nothing run.
#include "app/updates/AppUpdater.h"
#include "app/updates/SignedUpdateBackend.h"
#include "app/updates/UpdateFeed.h"
#include "core/queue/SerialQueue.h"
#include "core/time/VirtualClock.h"
#include "net/HttpSession.h"
#include "support/EventLoopPump.h"

#include <QDir>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/stat.h>

using namespace std::chrono_literals;
using Phase = StagedUpdateState::Phase;

namespace {

struct KeyPair {
    QByteArray publicKey{crypto_sign_PUBLICKEYBYTES, '\0'};
    QByteArray secretKey{crypto_sign_SECRETKEYBYTES, '\0'};
    KeyPair()
    {
        [[maybe_unused]] const int ready = sodium_init();
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                            reinterpret_cast<unsigned char*>(secretKey.data()));
    }
    QByteArray sign(const QByteArray& message) const
    {
        QByteArray signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(message.constData()),
                             static_cast<unsigned long long>(message.size()),
                             reinterpret_cast<const unsigned char*>(secretKey.constData()));
        return signature;
    }
};

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct UpdateFixture {
    KeyPair key;
    KeyPair otherKey;
    QTemporaryDir scratch;
    QHttpServer server;
    quint16 port = 0;
    QByteArray feed;
    QByteArray served;
    const QByteArray oldBuild = QByteArrayLiteral("#!/bin/sh\necho installed 1.3\n");
    const QByteArray release = QByteArray("#!/bin/sh\necho release 1.4\n") + QByteArray(200000, 'r');
    VirtualClock clock;
    SignedUpdateBackend::ChunkWriter writer;
    QStringList relaunches;
    std::unique_ptr<AppUpdater> updater;

    UpdateFixture()
    {
        server.route(QStringLiteral("/feed.json"), [this] { return QHttpServerResponse("application/json", feed); });
        server.route(QStringLiteral("/release"),
                     [this] { return QHttpServerResponse("application/octet-stream", served); });
        port = server.listen(QHostAddress::LocalHost);
        QDir().mkpath(installFolder());
        QFile executable(executablePath());
        executable.open(QIODevice::WriteOnly);
        executable.write(oldBuild);
        executable.close();
        served = release;
        feed = signedFeed(payload(QStringLiteral("1.4"), release), key);
    }

    QString installFolder() const { return scratch.filePath(QStringLiteral("install")); }
    QString executablePath() const { return installFolder() + QStringLiteral("/vorlentic"); }
    QString stagingFolder() const { return scratch.filePath(QStringLiteral("Updates")); }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port); }

    QByteArray payload(const QString& version, const QByteArray& file, std::optional<qint64> length = {}) const
    {
        return QJsonDocument(QJsonObject{{QStringLiteral("version"), version},
                                         {QStringLiteral("url"), base() + QStringLiteral("/release")},
                                         {QStringLiteral("length"), double(length.value_or(file.size()))},
                                         {QStringLiteral("signature"), QString::fromLatin1(key.sign(file).toBase64())}})
            .toJson(QJsonDocument::Compact);
    }
    static QByteArray signedFeed(const QByteArray& payload, const KeyPair& by)
    {
        return UpdateFeed::assemble(payload, by.sign(payload));
    }

    void start(bool automatic = false)
    {
        AppUpdater::Options options;
        options.clock = &clock;
        options.backendOptions = [this, automatic](const QJsonObject&) {
            SignedUpdateBackend::Options backend;
            backend.feedURL = QUrl(base() + QStringLiteral("/feed.json"));
            backend.publicKey = key.publicKey;
            backend.installedVersion = QStringLiteral("1.3");
            backend.executablePath = executablePath();
            backend.stagingDirectory = stagingFolder();
            backend.transport
                = std::make_shared<HttpSession>(std::make_shared<SerialQueue>(QStringLiteral("test.updates")));
            backend.writeChunk = writer;
            backend.relaunch = [this](const QString& executable) { relaunches.append(executable); };
            backend.firstCheckDelay = automatic ? 1min : 24h;
            return backend;
        };
        updater = std::make_unique<AppUpdater>(std::move(options));
        // The build information of a published release; the backend's own
        // options point it at the loopback feed.
        updater->start(QJsonObject{{AppUpdater::feedURLKey, QStringLiteral("https://updates.talvenora.app/feed.json")},
                                   {AppUpdater::publicKeyKey, QString::fromLatin1(key.publicKey.toBase64())},
                                   {AppUpdater::verifyBeforeExtractionKey, true},
                                   {AppUpdater::requireSignedFeedKey, true}});
        ASSERT_TRUE(updater->isConfigured()) << updater->statusText().toStdString();
        updater->setAutomaticallyChecksForUpdates(automatic);
        updater->setAutomaticallyDownloadsUpdates(automatic);
    }

    bool cycleEnded() const
    {
        const Phase phase = updater->staged().phase;
        return phase == Phase::ready || phase == Phase::failed || phase == Phase::upToDate || phase == Phase::available;
    }

    QStringList stagingEntries() const
    {
        return QDir(stagingFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }
};

}

TEST(SignedUpdateTest, AUserCheckStagesTheReleaseAndARestartSwapsItIn)
{
    UpdateFixture f;
    f.start();
    f.updater->checkForUpdates();
    ASSERT_TRUE(pumpUntil([&f] { return f.cycleEnded(); }));
    ASSERT_EQ(f.updater->staged().phase, Phase::ready) << f.updater->backend()
                                                              ->lastError()
                                                              .value_or(UpdateError(UpdateError::Code::noUpdate, {}))
                                                              .description()
                                                              .toStdString();
    EXPECT_TRUE(f.updater->updateReady());
    EXPECT_EQ(f.updater->availableVersion(), QStringLiteral("1.4"));
    EXPECT_EQ(fileBytes(f.executablePath()), f.oldBuild) << "nothing installs before the restart";
    struct stat folder { };
    ASSERT_EQ(::stat(QFile::encodeName(f.stagingFolder()).constData(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);

    f.updater->restartToUpdate();
    ASSERT_TRUE(pumpUntil([&f] { return !f.relaunches.isEmpty(); }));
    EXPECT_EQ(f.relaunches, QStringList{f.executablePath()});
    EXPECT_EQ(fileBytes(f.executablePath()), f.release);
    struct stat installed { };
    ASSERT_EQ(::stat(QFile::encodeName(f.executablePath()).constData(), &installed), 0);
    EXPECT_EQ(installed.st_mode & 0777, 0755u);
    EXPECT_EQ(QDir(f.installFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("vorlentic")})
        << "the swap leaves no temporary file beside the executable";
    EXPECT_TRUE(f.stagingEntries().isEmpty());
    EXPECT_TRUE(f.updater->isInstallingUpdate());
}

TEST(SignedUpdateTest, AnAutomaticInstallWaitsForFifteenIdleSeconds)
{
    UpdateFixture f;
    f.start(true);
    f.clock.advance(1min);
    ASSERT_TRUE(pumpUntil([&f] { return f.cycleEnded(); }));
    ASSERT_EQ(f.updater->staged().phase, Phase::ready) << f.updater->statusText().toStdString();
    f.clock.advance(14s);
    ASSERT_TRUE(drainMainQueue());
    EXPECT_EQ(fileBytes(f.executablePath()), f.oldBuild);
    f.clock.advance(1s);
    ASSERT_TRUE(pumpUntil([&f] { return !f.relaunches.isEmpty(); }));
    EXPECT_EQ(fileBytes(f.executablePath()), f.release);
}

TEST(SignedUpdateTest, WithoutAutomaticDownloadsOnlyARestartInstalls)
{
    UpdateFixture f;
    f.start(true);
    f.clock.advance(1min);
    ASSERT_TRUE(pumpUntil([&f] { return f.cycleEnded(); }));
    ASSERT_EQ(f.updater->staged().phase, Phase::ready) << f.updater->statusText().toStdString();
    f.updater->setAutomaticallyDownloadsUpdates(false);
    EXPECT_EQ(f.updater->statusText(), u"Version 1.4 is ready. Restart to update when you are ready.");
    f.clock.advance(30s);
    ASSERT_TRUE(drainMainQueue());
    EXPECT_EQ(fileBytes(f.executablePath()), f.oldBuild);

    // A dictation holds a restart back; it goes ahead once the dictation ended.
    f.updater->setRecordingBusy(true);
    EXPECT_FALSE(f.updater->canRestartToUpdate());
    EXPECT_FALSE(f.updater->canCheckForUpdates());
    EXPECT_EQ(f.updater->actionUnavailableReason(),
              u"Finish your dictation or microphone check before checking for updates.");
    f.updater->restartToUpdate();
    ASSERT_TRUE(drainMainQueue());
    EXPECT_EQ(fileBytes(f.executablePath()), f.oldBuild);
    f.updater->setRecordingBusy(false);
    EXPECT_FALSE(f.updater->actionUnavailableReason());
    f.updater->restartToUpdate();
    ASSERT_TRUE(pumpUntil([&f] { return !f.relaunches.isEmpty(); }));
    EXPECT_EQ(fileBytes(f.executablePath()), f.release);
}

TEST(SignedUpdateTest, BadFeedsAndDownloadsAreRefusedAndNothingIsInstalled)
{
    struct Case {
        const char* name;
        std::function<void(UpdateFixture&)> spoil;
        Phase phase;
        const char* message;
    };
    const Case cases[] = {
        {"not JSON", [](UpdateFixture& f) { f.feed = QByteArrayLiteral("<html>maintenance</html>"); }, Phase::failed,
         "The update feed is not a valid feed document."},
        {"unsigned",
         [](UpdateFixture& f) {
             f.feed = QJsonDocument(
                          QJsonObject{{QStringLiteral("payload"),
                                       QString::fromLatin1(f.payload(QStringLiteral("1.4"), f.release).toBase64())}})
                          .toJson();
         },
         Phase::failed, "The update feed is not signed."},
        {"signed with another key",
         [](UpdateFixture& f) {
             f.feed = UpdateFixture::signedFeed(f.payload(QStringLiteral("1.4"), f.release), f.otherKey);
         },
         Phase::failed, "The update feed is not signed with this app's key."},
        {"an older version",
         [](UpdateFixture& f) {
             f.feed = UpdateFixture::signedFeed(f.payload(QStringLiteral("1.2"), f.release), f.key);
         },
         Phase::upToDate, "The update feed offers version 1.2, which is older than the installed version 1.3"},
        {"a download cut short", [](UpdateFixture& f) { f.served = f.release.left(f.release.size() / 2); },
         Phase::failed, "The download ended early"},
        {"a signature that does not match the bytes",
         [](UpdateFixture& f) {
             f.served = f.release;
             f.served[f.served.size() - 1] = 'X';
         },
         Phase::failed, "The downloaded update does not match its signature"},
        {"a staging folder that is a link",
         [](UpdateFixture& f) {
             QDir(f.stagingFolder()).removeRecursively();
             QDir().mkpath(f.scratch.filePath(QStringLiteral("elsewhere")));
             QFile::link(f.scratch.filePath(QStringLiteral("elsewhere")), f.stagingFolder());
         },
         Phase::failed, "is not a private folder of this user"},
        {"a disk that fills up",
         [](UpdateFixture& f) {
             // The disk fills after 4096 bytes of the release: what fits is
             // written, then the write fails as a full disk does.
             f.writer = [written = std::make_shared<qint64>(0)](int fd, QByteArrayView piece) {
                 const qint64 room = 4096 - *written;
                 const bool fits = piece.size() <= room;
                 const QByteArrayView part = fits ? piece : piece.first(std::max<qint64>(room, 0));
                 if (!SignedUpdateBackend::writeAll(fd, part))
                     return false;
                 *written += part.size();
                 if (!fits)
                     errno = ENOSPC;
                 return fits;
             };
         },
         Phase::failed, "The disk is full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateFixture f;
        const bool beforeStart = std::string(c.name) == "a disk that fills up";
        if (beforeStart)
            c.spoil(f);
        f.start();
        if (!beforeStart)
            c.spoil(f);
        f.updater->checkForUpdates();
        ASSERT_TRUE(pumpUntil([&f] { return f.cycleEnded(); }));
        EXPECT_EQ(f.updater->staged().phase, c.phase) << f.updater->statusText().toStdString();
        ASSERT_TRUE(f.updater->backend()->lastError());
        EXPECT_TRUE(f.updater->backend()->lastError()->userText().contains(QString::fromUtf8(c.message)))
            << f.updater->backend()->lastError()->userText().toStdString();
        if (c.phase == Phase::failed) {
            EXPECT_TRUE(f.updater->statusText().contains(QString::fromUtf8(c.message)))
                << f.updater->statusText().toStdString();
        }
        EXPECT_FALSE(f.updater->updateReady());
        f.updater->restartToUpdate();
        ASSERT_TRUE(drainMainQueue());
        EXPECT_EQ(fileBytes(f.executablePath()), f.oldBuild);
        EXPECT_TRUE(f.relaunches.isEmpty());
        EXPECT_FALSE(f.updater->backend()->stagedPath());
        EXPECT_TRUE(QDir(f.scratch.filePath(QStringLiteral("elsewhere"))).isEmpty());
        if (!QFileInfo(f.stagingFolder()).isSymLink()) {
            EXPECT_TRUE(f.stagingEntries().isEmpty()) << f.stagingEntries().join(u' ').toStdString();
        }
    }
}
