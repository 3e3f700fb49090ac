// Where the running copy lives and which other copies count, with the
// advice each report gives, and the monitor's change-only publishing.
#include "product/copies/InstalledCopies.h"
#include "product/copies/InstalledCopiesMonitor.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Location = RunningCopyLocation;

namespace {
const QString home = QStringLiteral("/home/synthetic");
}

TEST(InstalledCopiesTest, WhereTheRunningCopyLives)
{
    QStringList asked;
    const auto image = [&asked](const QString& path) {
        asked << path;
        return path.contains(QStringLiteral("Quive 1.1.19"));
    };
    struct Case {
        const char* path;
        Location location;
    };
    const Case cases[] = {
        {"/usr/bin/vorlentic", Location::applications},
        {"/opt/talvenora-quive/bin/vorlentic", Location::applications},
        {"/home/synthetic/.local/bin/vorlentic", Location::applications},
        {"/home/synthetic/Applications/vorlentic", Location::applications},
        {"/home/synthetic/.local/bin/../bin/vorlentic", Location::applications},
        {"/tmp/.mount_QuiveX1a2b/usr/bin/vorlentic", Location::translocated},
        {"/media/synthetic/Talvenora Quive 1.1.19/vorlentic", Location::diskImage},
        {"/media/synthetic/External/vorlentic", Location::elsewhere},
        {"/home/synthetic/Downloads/vorlentic", Location::elsewhere},
        {"/home/synthetic/Desktop/Applications Backup/vorlentic", Location::elsewhere},
        {"/home/synthetic/src/quive/build/vorlentic", Location::elsewhere},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InstalledCopies::location(QString::fromUtf8(c.path), home, image), c.location) << c.path;
    for (const QString& path : asked)
        EXPECT_TRUE(path.startsWith(QStringLiteral("/media/"))) << "the image test is asked only for removable mounts";
}

TEST(InstalledCopiesTest, OnlyOtherExistingLastingCopiesCountOnceEach)
{
    // Beside the test executable, outside every temporary folder, so the
    // link is resolved for real.
    QTemporaryDir scratch(QCoreApplication::applicationDirPath() + QStringLiteral("/copies-XXXXXX"));
    const QString running = scratch.filePath(QStringLiteral("bin/vorlentic"));
    const QString alias = scratch.filePath(QStringLiteral("alias"));
    QDir().mkpath(scratch.filePath(QStringLiteral("bin")));
    QFile(running).open(QIODevice::WriteOnly);
    QFile::link(scratch.filePath(QStringLiteral("bin")), alias);

    const QString other = QStringLiteral("/opt/quive/bin/vorlentic");
    const QString second = QStringLiteral("/home/synthetic/Applications/vorlentic");
    const QStringList existing{other, second, running, alias + QStringLiteral("/vorlentic")};
    const QStringList listed{other,
                             running + u'/',
                             alias + QStringLiteral("/vorlentic"),
                             QStringLiteral("/opt/quive/bin/../bin/vorlentic"),
                             QStringLiteral("/home/synthetic/.local/share/Trash/files/vorlentic"),
                             QStringLiteral("/tmp/.mount_Quive/vorlentic"),
                             QStringLiteral("/home/synthetic/.cache/Vorlentic/Updates/vorlentic"),
                             QStringLiteral("/usr/local/bin/vorlentic"),
                             second};
    const auto copies = InstalledCopies::otherCopies(
        listed, running,
        [&existing](const QString& path) {
            return existing.contains(path) || path.startsWith(QStringLiteral("/opt/"));
        },
        [&other](const QString& path) {
            return path == other ? std::optional<QString>(QStringLiteral("1.1.13")) : std::nullopt;
        });
    ASSERT_EQ(copies.size(), 2);
    EXPECT_EQ(copies.at(0).path, second) << "sorted by path";
    EXPECT_EQ(copies.at(1), (InstalledCopy{other, QStringLiteral("1.1.13")}));
}

TEST(InstalledCopiesTest, TitlesAndAdvice)
{
    const InstalledCopy running{QStringLiteral("/usr/bin/vorlentic"), QStringLiteral("1.1.19")};
    const InstalledCopy extra{QStringLiteral("/home/synthetic/Downloads/vorlentic"), std::nullopt};
    const InstalledCopy extra2{QStringLiteral("/opt/quive/vorlentic"), std::nullopt};

    const InstalledCopiesReport alone{running, Location::applications, {}};
    EXPECT_FALSE(alone.needsAttention());
    EXPECT_TRUE(InstalledCopies::explanation(alone).isEmpty());

    const InstalledCopiesReport one{running, Location::applications, {extra}};
    EXPECT_EQ(InstalledCopies::title(one), u"Another copy of Talvenora Quive is on this computer");
    EXPECT_EQ(InstalledCopies::explanation(one).size(), 2);
    EXPECT_TRUE(
        InstalledCopies::explanation(one).last().startsWith(QStringLiteral("Move the extra copy to the Trash")));
    EXPECT_EQ(InstalledCopies::title(InstalledCopiesReport{running, Location::applications, {extra, extra2}}),
              u"Other copies of Talvenora Quive are on this computer");

    const InstalledCopiesReport moved{running, Location::translocated, {extra}};
    EXPECT_EQ(InstalledCopies::title(moved), u"Talvenora Quive is running from a temporary location");
    const QStringList lines = InstalledCopies::explanation(moved);
    EXPECT_EQ(lines.size(), 3);
    EXPECT_FALSE(lines.join(u' ').contains(QStringLiteral("Trash"))) << "a copy that must move itself trashes nothing";

    EXPECT_EQ(InstalledCopies::displayPath(extra.path, home), u"~/Downloads/vorlentic");
    EXPECT_EQ(InstalledCopies::displayPath(QStringLiteral("/home/syntheticOther/vorlentic"), home),
              u"/home/syntheticOther/vorlentic");
    EXPECT_TRUE(InstalledCopies::accessibilityUnavailableMessage({extra}, home)
                    .contains(QStringLiteral("~/Downloads/vorlentic")));
    EXPECT_FALSE(InstalledCopies::accessibilityUnavailableMessage({}, home).contains(QStringLiteral("Another copy")));
}

TEST(InstalledCopiesTest, TheMonitorPublishesOnlyChanges)
{
    InstalledCopiesMonitor monitor;
    EXPECT_FALSE(monitor.report());
    EXPECT_TRUE(monitor.otherCopies().isEmpty());
    InstalledCopiesReport report{{QStringLiteral("/usr/bin/vorlentic"), QStringLiteral("1.2")},
                                 Location::applications,
                                 {{QStringLiteral("/opt/quive/vorlentic"), std::nullopt}}};
    monitor.setSource([&report] { return std::optional(report); });
    QSignalSpy changes(&monitor, &InstalledCopiesMonitor::reportChanged);
    monitor.refresh();
    monitor.refresh();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(monitor.otherCopies().size(), 1);
    report.others.clear();
    monitor.refresh();
    EXPECT_EQ(changes.count(), 2);
    EXPECT_FALSE(monitor.report()->needsAttention());
}
