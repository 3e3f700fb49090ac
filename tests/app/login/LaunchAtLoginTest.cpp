// The login item: the once-per-profile policy as a table, the explicit
// choice, and a round trip of the autostart entry in a private folder.
#include "app/login/LaunchAtLogin.h"
#include "core/store/InMemoryDefaults.h"
#include "platform/linux/XdgAutostartLoginItem.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace LaunchAtLogin;

TEST(LaunchAtLoginTest, TheInitialPolicy)
{
    struct Case {
        const char* name;
        QJsonObject preferences;
        bool profileFolder, realApp, installed;
        Status status;
        bool registerThrows;
        Status statusAfterRegistering;
        InitializationResult result;
        const char* effects;
    };
    const QJsonObject pending{{pendingEligibilityKey, true}};
    const QJsonObject existing{{QStringLiteral("saveHistory"), true}};
    const auto reg = Status::notRegistered;
    const Case cases[] = {
        {"fresh installed profile registers",
         {},
         false,
         true,
         true,
         reg,
         false,
         Status::enabled,
         InitializationResult::enabled,
         "read handled register read"},
        {"the desktop asks for approval",
         {},
         false,
         true,
         true,
         reg,
         false,
         Status::requiresApproval,
         InitializationResult::requiresApproval,
         "read handled register read"},
        {"registration fails",
         {},
         false,
         true,
         true,
         reg,
         true,
         reg,
         InitializationResult::failed,
         "read handled register"},
        {"test or preview mode", {}, false, false, true, reg, false, reg, InitializationResult::ineligible, ""},
        {"already handled",
         {{initializationKey, true}},
         false,
         true,
         true,
         reg,
         false,
         reg,
         InitializationResult::alreadyHandled,
         ""},
        {"an explicit off",
         {{explicitChoiceKey, false}},
         false,
         true,
         true,
         reg,
         false,
         reg,
         InitializationResult::alreadyHandled,
         ""},
        {"existing profile installed", existing, false, true, true, reg, false, reg, InitializationResult::preserved,
         "read handled"},
        {"support folder only", {}, true, true, true, reg, false, reg, InitializationResult::preserved, "read handled"},
        {"waiting for approval, eligibility pending", pending, true, true, true, Status::requiresApproval, false, reg,
         InitializationResult::preserved, "read handled"},
        {"pending then installed", pending, true, true, true, reg, false, Status::enabled,
         InitializationResult::enabled, "read handled register read"},
        {"fresh from a build folder",
         {},
         false,
         true,
         false,
         reg,
         false,
         reg,
         InitializationResult::deferred,
         "read pending"},
        {"pending, still not installed", pending, true, true, false, reg, false, reg, InitializationResult::deferred,
         ""},
        {"existing profile not installed", existing, false, true, false, reg, false, reg,
         InitializationResult::ineligible, ""},
        {"fresh, not installed, already registered",
         {},
         false,
         true,
         false,
         Status::enabled,
         false,
         reg,
         InitializationResult::ineligible,
         "read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList effects;
        bool registered = false;
        PolicyOperations operations;
        operations.readStatus = [&] {
            effects << QStringLiteral("read");
            return registered ? c.statusAfterRegistering : c.status;
        };
        operations.markPending = [&] { effects << QStringLiteral("pending"); };
        operations.markHandled = [&] { effects << QStringLiteral("handled"); };
        operations.registerItem = [&] {
            effects << QStringLiteral("register");
            if (c.registerThrows)
                throw std::runtime_error("refused");
            registered = true;
        };
        const StartupSnapshot snapshot(c.preferences, c.profileFolder);
        EXPECT_EQ(initialize(snapshot, c.realApp, c.installed, operations), c.result);
        EXPECT_EQ(effects, QString::fromLatin1(c.effects).split(u' ', Qt::SkipEmptyParts));
    }
}

TEST(LaunchAtLoginTest, TheEntryRoundTripsInAPrivateAutostartFolder)
{
    QTemporaryDir config;
    const QString folder = config.filePath(QStringLiteral("autostart"));
    XdgAutostartLoginItem item(folder, QStringLiteral("com.vek.vorlentic"), QStringLiteral("/opt/Quive $1/vorlentic"),
                               QStringLiteral("Talvenora Quive"));
    InMemoryDefaults defaults;

    // A fresh profile of an installed release: the policy registers it once.
    const StartupSnapshot fresh(defaults.dictionaryRepresentation(), false);
    EXPECT_EQ(applyDefault(fresh, true, true, defaults, item), InitializationResult::enabled);
    EXPECT_TRUE(isRequested(item));
    EXPECT_EQ(defaults.object(initializationKey), QJsonValue(true));
    QFile entry(item.entryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    EXPECT_TRUE(text.contains("Exec=\"/opt/Quive \\$1/vorlentic\"\n")) << text.toStdString();
    entry.close();

    set(false, defaults, item);
    EXPECT_FALSE(QFile::exists(item.entryPath()));
    EXPECT_FALSE(isRequested(item));
    EXPECT_EQ(defaults.object(explicitChoiceKey), QJsonValue(false));
    EXPECT_EQ(applyDefault(StartupSnapshot(defaults.dictionaryRepresentation(), true), true, true, defaults, item),
              InitializationResult::alreadyHandled);
    EXPECT_FALSE(isRequested(item)) << "the policy never turns a declined item back on";

    set(true, defaults, item);
    EXPECT_TRUE(isRequested(item));
    set(true, defaults, item);
    EXPECT_TRUE(isRequested(item));

    // Switched off by another tool: not requested, and turning it on writes it afresh.
    QFile edited(item.entryPath());
    ASSERT_TRUE(edited.open(QIODevice::Append));
    edited.write("Hidden=true\n");
    edited.close();
    EXPECT_FALSE(isRequested(item));
    set(true, defaults, item);
    EXPECT_TRUE(isRequested(item));
}

TEST(LaunchAtLoginTest, OnlyAnInstalledLocationIsARelease)
{
    QTemporaryDir home;
    const QString userBin = home.filePath(QStringLiteral(".local/bin"));
    QDir().mkpath(userBin);
    QFile(userBin + QStringLiteral("/vorlentic")).open(QIODevice::WriteOnly);
    const QString linkedHome = home.filePath(QStringLiteral("linked"));
    QFile::link(home.filePath(QStringLiteral(".local")), linkedHome);

    EXPECT_TRUE(isInstalledRelease(userBin + QStringLiteral("/vorlentic"), userBin, false));
    EXPECT_TRUE(isInstalledRelease(linkedHome + QStringLiteral("/bin/vorlentic"), userBin, false));
    EXPECT_FALSE(isInstalledRelease(userBin + QStringLiteral("/vorlentic"), userBin, true)) << "a scratch build";
    EXPECT_FALSE(isInstalledRelease(home.filePath(QStringLiteral("build/vorlentic")), userBin, false));
}
