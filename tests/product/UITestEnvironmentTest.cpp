#include "product/UITestEnvironment.h"

#include "core/io/OsPlaces.h"
#include "core/io/ProcessContext.h"
#include "product/TestAudioHook.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QSet<QString> harness = {QStringLiteral("fixture-run"), QStringLiteral("fixture-other")};

QHash<QString, QString> withLogVariable(const QString& value)
{
    return {{QString::fromLatin1(TestAudioHook::logDirectoryVariable), value}};
}

TEST(TestAudioHookTest, LogFolderVariable)
{
    const QString home = QDir::homePath();
    const struct {
        std::optional<QString> value;
        std::optional<QString> folder;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {QStringLiteral("/var/tmp/logs"), QStringLiteral("/var/tmp/logs")},
        {QStringLiteral("  /var/tmp/logs/\n"), QStringLiteral("/var/tmp/logs")},
        {QStringLiteral("/var/./tmp/../logs"), QStringLiteral("/var/logs")},
        {QStringLiteral("logs"), std::nullopt},
        {QStringLiteral("./logs"), std::nullopt},
        {QStringLiteral(" \t\n"), std::nullopt},
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral("~"), home},
        {QStringLiteral("~/logs"), home + QStringLiteral("/logs")},
        {QStringLiteral("~someone/logs"), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto environment = c.value ? withLogVariable(*c.value) : QHash<QString, QString>();
        EXPECT_EQ(TestAudioHook::logDirectory(environment), c.folder) << c.value.value_or("(missing)").toStdString();
    }
}

TEST(UITestEnvironmentTest, FixtureLogFolder)
{
    const QString temporary = QStringLiteral("/private/tmp-folder");
    const QString fallback = temporary + QStringLiteral("/Vorlentic-TestLogs");
    const struct {
        QStringList arguments;
        QHash<QString, QString> environment;
        std::optional<QString> folder;
    } cases[] = {
        {{"app"}, {}, std::nullopt},
        {{}, {}, std::nullopt},
        {{"app", "fixture-run"}, {}, fallback},
        {{"app", "fixture-other", "more"}, {}, fallback},
        {{"app", "--ui-test", "fixture-run"}, {}, std::nullopt},
        {{"app", "fixture-run-extra"}, {}, std::nullopt},
        {{"fixture-run"}, {}, std::nullopt},
        {{"app", "fixture-run"}, withLogVariable("/var/log/mine"), QStringLiteral("/var/log/mine")},
        {{"app", "fixture-run"}, withLogVariable("relative/logs"), fallback},
        {{"app", "fixture-run"}, withLogVariable("  "), fallback},
        {{"app"}, withLogVariable("/var/log/mine"), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UITestEnvironment::fixtureLogDirectory(c.arguments, c.environment, temporary, harness), c.folder)
            << c.arguments.join(' ').toStdString();
    }
}

// Recomputes the process values from a chosen command line, restoring the
// real ones afterwards.
class ProcessValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedArguments = ProcessContext::arguments();
        savedEnvironment = ProcessContext::environment();
        savedHarness = UITestEnvironment::fixtureHarnessArguments();
    }
    void TearDown() override
    {
        ProcessContext::setForTests(savedArguments, savedEnvironment);
        UITestEnvironment::setFixtureHarnessArguments(savedHarness);
        UITestEnvironment::resetForTests();
    }
    void runWith(const QStringList& arguments, const QHash<QString, QString>& environment = {})
    {
        ProcessContext::setForTests(arguments, environment);
        UITestEnvironment::resetForTests();
    }

    QStringList savedArguments;
    QHash<QString, QString> savedEnvironment;
    QSet<QString> savedHarness;
};

TEST_F(ProcessValuesTest, UITestSwitchNeedsTheWholeArgument)
{
    for (const QStringList& arguments : {QStringList{"app"}, QStringList{"app", "--ui-tests"},
                                         QStringList{"app", "--ui-test=1"}, QStringList{"app", "--UI-TEST"}}) {
        runWith(arguments);
        EXPECT_FALSE(UITestEnvironment::active()) << arguments.join(' ').toStdString();
        EXPECT_EQ(UITestEnvironment::storageRoot(), std::nullopt);
    }
    runWith({"app", "fixture-run", "--ui-test"});
    EXPECT_TRUE(UITestEnvironment::active());
    runWith({"--ui-test"});
    EXPECT_TRUE(UITestEnvironment::active()) << "the executable's own path counts too";
}

TEST_F(ProcessValuesTest, StandInFoldersLieInThePrivateTemporaryFolder)
{
    UITestEnvironment::setFixtureHarnessArguments(harness);
    runWith({"app", "--ui-test"});
    const QString privateFolder = OsPlaces::privateTemporaryDirectory();
    const auto root = UITestEnvironment::storageRoot();
    ASSERT_TRUE(root);
    EXPECT_EQ(*root, privateFolder + QStringLiteral("/TalvenoraDictation-UIPreview-") + QString::number(::getpid()));
    EXPECT_FALSE(QFileInfo::exists(*root)) << "named, not created";
    EXPECT_EQ(UITestEnvironment::fixtureLogDirectory(), std::nullopt);

    struct stat info { };
    ASSERT_EQ(::lstat(QFile::encodeName(privateFolder).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_uid, ::getuid());
    EXPECT_EQ(info.st_mode & 0077, 0u);

    runWith({"app", "fixture-other"});
    EXPECT_FALSE(UITestEnvironment::active());
    EXPECT_EQ(UITestEnvironment::fixtureLogDirectory(), privateFolder + QStringLiteral("/Vorlentic-TestLogs"));
    runWith({"app", "fixture-other"}, withLogVariable("/var/tmp/chosen"));
    EXPECT_EQ(UITestEnvironment::fixtureLogDirectory(), QStringLiteral("/var/tmp/chosen"));
}

TEST_F(ProcessValuesTest, ValuesAreComputedOnce)
{
    UITestEnvironment::setFixtureHarnessArguments(harness);
    runWith({"app", "fixture-run"});
    const auto folder = UITestEnvironment::fixtureLogDirectory();
    ASSERT_TRUE(folder);
    ProcessContext::setForTests({"app"}, {});
    EXPECT_EQ(UITestEnvironment::fixtureLogDirectory(), folder);
    EXPECT_FALSE(UITestEnvironment::active());
    ProcessContext::setForTests({"app", "--ui-test"}, {});
    EXPECT_FALSE(UITestEnvironment::active());
}

}
