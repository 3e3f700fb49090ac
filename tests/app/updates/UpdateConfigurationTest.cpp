// Which builds may update themselves, and how a cycle's end reads.
#include "app/updates/AppUpdater.h"
#include "app/updates/UpdateVersion.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

QJsonObject info(const QString& feed, const QString& key = QString::fromLatin1(QByteArray(32, 'k').toBase64()))
{
    return QJsonObject{{AppUpdater::feedURLKey, feed},
                       {AppUpdater::publicKeyKey, key},
                       {AppUpdater::verifyBeforeExtractionKey, true},
                       {AppUpdater::requireSignedFeedKey, true}};
}

}

TEST(UpdateConfigurationTest, OnlyAnHttpsFeedOnARealHostWithAKeyAndBothRequirements)
{
    EXPECT_TRUE(AppUpdater::validConfiguration(info(QStringLiteral("https://updates.talvenora.app:8443/feed.json"))));
    const QString refused[] = {
        QStringLiteral("http://updates.talvenora.app/feed.json"),
        QStringLiteral("https://user:secret@updates.talvenora.app/feed.json"),
        QStringLiteral("https://updates.talvenora.app/feed.json#top"),
        QStringLiteral("https://updates.talvenora.app/feed.json?channel=beta"),
        QStringLiteral("https://127.0.0.1/feed.json"),
        QStringLiteral("https://LOCALHOST/feed.json"),
        QStringLiteral("https://[::1]/feed.json"),
        QStringLiteral("https://feeds.release.test/feed.json"),
        QStringLiteral("https://box.local/feed.json"),
        QStringLiteral("https://example.com/feed.json"),
        QStringLiteral("https://example.net/feed.json"),
        QStringLiteral("https://example.org/feed.json"),
        QStringLiteral("https:///feed.json"),
        QStringLiteral("not a url"),
    };
    for (const QString& feed : refused)
        EXPECT_FALSE(AppUpdater::validConfiguration(info(feed))) << feed.toStdString();

    const QString feed = QStringLiteral("https://updates.talvenora.app/feed.json");
    EXPECT_FALSE(AppUpdater::validConfiguration(info(feed, QStringLiteral("not base64!"))));
    EXPECT_FALSE(AppUpdater::validConfiguration(info(feed, QString::fromLatin1(QByteArray(31, 'k').toBase64()))));
    auto unsignedFeed = info(feed);
    unsignedFeed.insert(AppUpdater::requireSignedFeedKey, false);
    EXPECT_FALSE(AppUpdater::validConfiguration(unsignedFeed));
    auto noVerify = info(feed);
    noVerify.remove(AppUpdater::verifyBeforeExtractionKey);
    EXPECT_FALSE(AppUpdater::validConfiguration(noVerify));
    EXPECT_FALSE(AppUpdater::validConfiguration({}));
}

TEST(UpdateConfigurationTest, ABuildWithoutAFeedHasUpdatesOff)
{
    AppUpdater updater(AppUpdater::Options{});
    EXPECT_EQ(updater.statusText(), u"Automatic updates are not configured for this build.");
    updater.start({});
    EXPECT_FALSE(updater.isConfigured());
    EXPECT_EQ(updater.statusText(),
              u"Automatic updates are not configured for this build. Install a published release to receive them.");
    updater.setRecordingBusy(false);
    EXPECT_EQ(updater.actionUnavailableReason(), u"Install the latest published app to enable updates.");
    EXPECT_FALSE(updater.canCheckForUpdates());
}

TEST(UpdateConfigurationTest, CycleEndsAndVersionOrder)
{
    EXPECT_EQ(AppUpdater::cycleStatus(std::nullopt), u"Update check completed.");
    EXPECT_EQ(AppUpdater::cycleStatus(UpdateError(UpdateError::Code::noUpdate, {})), u"You're up to date.");
    EXPECT_EQ(AppUpdater::cycleStatus(UpdateError(UpdateError::Code::installationCanceled, {})),
              u"Update installation canceled.");
    EXPECT_EQ(AppUpdater::cycleStatus(UpdateError(UpdateError::Code::diskFull, {})),
              u"The update check did not complete. You can try again later.");
    EXPECT_EQ(UpdateVersion::compare(QStringLiteral("1.10"), QStringLiteral("1.9")), 1);
    EXPECT_EQ(UpdateVersion::compare(QStringLiteral("1.4"), QStringLiteral("1.4.0")), 0);
    EXPECT_EQ(UpdateVersion::compare(QStringLiteral("1.3.9"), QStringLiteral("1.4")), -1);
    EXPECT_FALSE(UpdateVersion::compare(QStringLiteral("1.4-beta"), QStringLiteral("1.4")));
    EXPECT_FALSE(UpdateVersion::compare(QStringLiteral("dev"), QStringLiteral("1.4")));
}
