#include "product/UITestEnvironment.h"

#include "core/io/OsPlaces.h"
#include "core/io/ProcessContext.h"
#include "product/TestAudioHook.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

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
        EXPECT_EQ(TestAudioHook::logDirectory(environment), c.folder) << c.value.value_or(u"(missing)"_s).toStdString();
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
        {{u"app"_s}, {}, std::nullopt},
        {{}, {}, std::nullopt},
        {{u"app"_s, u"fixture-run"_s}, {}, fallback},
        {{u"app"_s, u"fixture-other"_s, u"more"_s}, {}, fallback},
        {{u"app"_s, u"--ui-test"_s, u"fixture-run"_s}, {}, std::nullopt},
        {{u"app"_s, u"fixture-run-extra"_s}, {}, std::nullopt},
        {{u"fixture-run"_s}, {}, std::nullopt},
        {{u"app"_s, u"fixture-run"_s}, withLogVariable(u"/var/log/mine"_s), QStringLiteral("/var/log/mine")},
        {{u"app"_s, u"fixture-run"_s}, withLogVariable(u"relative/logs"_s), fallback},
        {{u"app"_s, u"fixture-run"_s}, withLogVariable(u"  "_s), fallback},
        {{u"app"_s}, withLogVariable(u"/var/log/mine"_s), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UITestEnvironment::fixtureLogDirectory(c.arguments, c.environment, temporary, harness), c.folder)
            << c.arguments.join(u' ').toStdString();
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
    for (const QStringList& arguments :
         {QStringList{u"app"_s}, QStringList{u"app"_s, u"--ui-tests"_s}, QStringList{u"app"_s, u"--ui-test=1"_s},
          QStringList{u"app"_s, u"--UI-TEST"_s}}) {
        runWith(arguments);
        EXPECT_FALSE(UITestEnvironment::active()) << arguments.join(u' ').toStdString();
        EXPECT_EQ(UITestEnvironment::storageRoot(), std::nullopt);
    }
    runWith({u"app"_s, u"fixture-run"_s, u"--ui-test"_s});
    EXPECT_TRUE(UITestEnvironment::active());
    runWith({u"--ui-test"_s});
    EXPECT_TRUE(UITestEnvironment::active()) << "the executable's own path counts too";
}

TEST_F(ProcessValuesTest, StandInFoldersLieInThePrivateTemporaryFolder)
{
    UITestEnvironment::setFixtureHarnessArguments(harness);
    runWith({u"app"_s, u"--ui-test"_s});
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

    runWith({u"app"_s, u"fixture-other"_s});
    EXPECT_FALSE(UITestEnvironment::active());
    EXPECT_EQ(UITestEnvironment::fixtureLogDirectory(), privateFolder + QStringLiteral("/Vorlentic-TestLogs"));
    runWith({u"app"_s, u"fixture-other"_s}, withLogVariable(u"/var/tmp/chosen"_s));
    EXPECT_EQ(UITestEnvironment::fixtureLogDirectory(), QStringLiteral("/var/tmp/chosen"));
}

TEST_F(ProcessValuesTest, ValuesAreComputedOnce)
{
    UITestEnvironment::setFixtureHarnessArguments(harness);
    runWith({u"app"_s, u"fixture-run"_s});
    const auto folder = UITestEnvironment::fixtureLogDirectory();
    ASSERT_TRUE(folder);
    ProcessContext::setForTests({u"app"_s}, {});
    EXPECT_EQ(UITestEnvironment::fixtureLogDirectory(), folder);
    EXPECT_FALSE(UITestEnvironment::active());
    ProcessContext::setForTests({u"app"_s, u"--ui-test"_s}, {});
    EXPECT_FALSE(UITestEnvironment::active());
}

}
