// The application's live pieces over private data folders.
#include "app/LiveAppServices.h"
#include "app/AppDelegate.h"
#include "core/io/AtomicFile.h"
#include "core/time/VirtualClock.h"
#include "learning/store/LearnedTermStore.h"
#include "product/Settings.h"
#include "support/ScopedEnvironmentVariable.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Every XDG folder in a private temporary home for the test's life.
struct PrivateHome {
    QTemporaryDir home;
    ScopedEnvironmentVariable data{"XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8()};
    ScopedEnvironmentVariable config{"XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8()};
    ScopedEnvironmentVariable state{"XDG_STATE_HOME", home.filePath(u"state"_s).toUtf8()};
    ScopedEnvironmentVariable cache{"XDG_CACHE_HOME", home.filePath(u"cache"_s).toUtf8()};
};

}

TEST(LiveAppServicesTest, ALearnedTermWrittenJustBeforeQuitIsOnDisk)
{
    PrivateHome home;
    Settings& settings = Settings::shared();
    LiveAppServices services(settings, AppLaunchOptions{});
    VirtualClock clock;
    AppDelegate delegate(settings, services, AppLaunchOptions{}, clock);
    services.configureCorrectionLearning();
    const auto store = LearnedTermStore::shared();
    ASSERT_TRUE(store);

    LearnedTermStore::CommitContext context;
    context.authorityValid = [] { return true; };
    context.enabled = [] { return true; };
    context.manualKeys = [] { return QSet<QString>{}; };
    store->commitLearned(u"Lorvick"_s, context);
    // No waiting for the commit: the quit itself must see it written.
    delegate.willTerminate();

    QFile file(store->path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << store->path().toStdString();
    EXPECT_TRUE(file.readAll().contains("Lorvick"));
}

TEST(LiveAppServicesTest, AResetDeletesTheSupportLogAndCacheFolders)
{
    PrivateHome home;
    const QStringList folders = LiveAppServices::resetFolders();
    EXPECT_EQ(folders,
              (QStringList{home.home.filePath(u"data/Vorlentic"_s), home.home.filePath(u"state/Vorlentic"_s),
                           home.home.filePath(u"cache/Vorlentic"_s)}));
}
