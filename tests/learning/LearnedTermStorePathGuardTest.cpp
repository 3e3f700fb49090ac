// The path guard: stores of tests and tools never reach the user's real data
// folder, and the application's store opens only the production file.
#include "learning/store/LearnedTermStore.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TextTestPrinters.h"

#include "LearnedStoreTestSupport.h"

#include "core/io/ProcessContext.h"
#include "product/Keychain.h"
#include "product/UITestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A data folder of its own, so "the real folder" lies inside the test's
// temporary folder.
struct GuardFixture {
    QTemporaryDir root;
    ScopedEnvironmentVariable data{"XDG_DATA_HOME", QFile::encodeName(root.path() + u"/data"_s)};
    QString real = root.path() + u"/data/Vorlentic"_s;
    QString elsewhere = root.path() + u"/elsewhere"_s;

    GuardFixture()
    {
        Keychain::resetForTests();
        QDir().mkpath(real + u"/Learned"_s);
        QDir().mkpath(elsewhere);
    }
    ~GuardFixture() { Keychain::resetForTests(); }
};

bool link(const QString& target, const QString& at)
{
    return QFile::link(target, at);
}

}

TEST(LearnedTermStorePathGuard, OnlyTheApplicationMayReachTheRealFolder)
{
    GuardFixture f;
    EXPECT_EQ(LearnedTermStore::productionPath(), f.real + u"/Learned/learned-terms.json"_s);
    ASSERT_TRUE(link(f.real, f.elsewhere + u"/into-real"_s));
    const QString refusedWithoutPermission[] = {
        LearnedTermStore::productionPath(),
        f.real + u"/Learned/other.json"_s,
        f.real,
        f.real + u"/keys.json"_s,
        f.elsewhere + u"/../data/./Vorlentic/Learned/learned-terms.json"_s,
        f.elsewhere + u"/into-real/Learned/learned-terms.json"_s,
        u"relative/learned-terms.json"_s,
    };
    for (const QString& path : refusedWithoutPermission)
        EXPECT_FALSE(LearnedTermStore::acceptsPath(path, false)) << path.toStdString();
    EXPECT_TRUE(LearnedTermStore::acceptsPath(f.elsewhere + u"/learned-terms.json"_s, false));

    EXPECT_TRUE(LearnedTermStore::acceptsPath(LearnedTermStore::productionPath(), true));
    EXPECT_TRUE(LearnedTermStore::acceptsPath(f.elsewhere + u"/into-real/Learned/learned-terms.json"_s, true));
    EXPECT_FALSE(LearnedTermStore::acceptsPath(f.real + u"/Learned/other.json"_s, true));
    EXPECT_FALSE(LearnedTermStore::acceptsPath(f.elsewhere + u"/learned-terms.json"_s, true));

    // A refused store is not made and touches nothing.
    StoreHarness harness;
    EXPECT_FALSE(LearnedTermStore::make(LearnedTermStore::productionPath(), harness.options()));
    EXPECT_TRUE(harness.lines.isEmpty());
    EXPECT_EQ(QDir(f.real + u"/Learned"_s).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

TEST(LearnedTermStorePathGuard, ResolvesLinksAndMissingComponents)
{
    GuardFixture f;
    QDir().mkpath(f.elsewhere + u"/physical"_s);
    ASSERT_TRUE(link(f.elsewhere + u"/physical"_s, f.elsewhere + u"/alias"_s));
    ASSERT_TRUE(link(u"physical"_s, f.elsewhere + u"/relative-alias"_s));
    const QString physical = *LearnedTermStore::resolved(f.elsewhere + u"/physical"_s);
    EXPECT_EQ(LearnedTermStore::approvedPath(f.elsewhere + u"/alias/Learned/learned-terms.json"_s, false),
              physical + u"/Learned/learned-terms.json"_s);
    EXPECT_EQ(LearnedTermStore::resolved(f.elsewhere + u"/relative-alias/x"_s), physical + u"/x"_s);
    // A dangling link resolves to where it points.
    ASSERT_TRUE(link(f.elsewhere + u"/nowhere/file.json"_s, f.elsewhere + u"/dangling"_s));
    EXPECT_EQ(LearnedTermStore::resolved(f.elsewhere + u"/dangling"_s),
              *LearnedTermStore::resolved(f.elsewhere) + u"/nowhere/file.json"_s);

    // A chain of 40 links resolves, 41 do not.
    const QString chain = f.elsewhere + u"/chain"_s;
    QDir().mkpath(chain);
    ASSERT_TRUE(link(f.elsewhere + u"/physical"_s, chain + u"/link0"_s));
    for (int i = 1; i <= 40; ++i)
        ASSERT_TRUE(link(chain + u"/link%1"_s.arg(i - 1), chain + u"/link%1"_s.arg(i)));
    EXPECT_EQ(LearnedTermStore::resolved(chain + u"/link39/file"_s), physical + u"/file"_s);
    EXPECT_FALSE(LearnedTermStore::resolved(chain + u"/link40/file"_s));
    // A loop is refused.
    ASSERT_TRUE(link(chain + u"/loop-b"_s, chain + u"/loop-a"_s));
    ASSERT_TRUE(link(chain + u"/loop-a"_s, chain + u"/loop-b"_s));
    EXPECT_FALSE(LearnedTermStore::acceptsPath(chain + u"/loop-a/file"_s, false));
}

TEST(LearnedTermStorePathGuard, UITestRunUsesItsPrivateFolder)
{
    GuardFixture f;
    struct RestoreArguments {
        QStringList arguments = ProcessContext::arguments();
        ~RestoreArguments() { ProcessContext::setForTests(arguments, ProcessContext::environment()); }
    } restore;
    ProcessContext::setForTests(restore.arguments + QStringList{u"--ui-test"_s}, ProcessContext::environment());
    UITestEnvironment::resetForTests();
    Keychain::resetForTests();
    const QString production = LearnedTermStore::productionPath();
    ASSERT_TRUE(UITestEnvironment::storageRoot());
    EXPECT_TRUE(production.startsWith(QDir::cleanPath(*UITestEnvironment::storageRoot())));
    EXPECT_FALSE(production.startsWith(f.real));
    EXPECT_EQ(LearnedTermStore::realSupportFolder(), f.real);
    EXPECT_TRUE(LearnedTermStore::acceptsPath(production, true));
    EXPECT_TRUE(LearnedTermStore::acceptsPath(production, false));
    EXPECT_FALSE(LearnedTermStore::acceptsPath(f.real + u"/Learned/learned-terms.json"_s, true));
}

TEST(LearnedTermStorePathGuard, TheApplicationStoreOpensTheProductionFile)
{
    GuardFixture f;
    const std::shared_ptr<LearnedTermStore> store = LearnedTermStore::shared();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->path(), *LearnedTermStore::resolved(LearnedTermStore::productionPath()));
    EXPECT_EQ(LearnedTermStore::shared(), store);
    store->flush();
    EXPECT_EQ(store->current().status, (LearnedTermStore::Status{LearnedTermStore::Status::Kind::ok, {}}));
    LearnedTermStore::resetForTests();
    EXPECT_NE(LearnedTermStore::shared(), store);
}
