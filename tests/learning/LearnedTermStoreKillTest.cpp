// A process killed while the store writes leaves the old or the new file,
// whole: the child commits and rewrites terms without pause on the live
// queue, the test kills it at once, and a new store reads the file back.
#include "learning/store/LearnedTermStore.h"
#include "support/ChildEnvironment.h"
#include "support/ChildRoutine.h"

#include "LearnedStoreTestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString routine = u"learned-store-writer"_s;

[[maybe_unused]] const bool routineAdded = ChildRoutine::add(routine, [] {
    const QString path = qEnvironmentVariable("VORLENTIC_LEARNED_TEST_FILE");
    LearnedTermStore::Options options;
    options.log = [](const QString&) {};
    auto store = LearnedTermStore::make(path, options);
    if (!store)
        return 1;
    LearnedTermStore::CommitContext context;
    context.authorityValid = [] { return true; };
    context.enabled = [] { return true; };
    for (int round = 0;; ++round) {
        for (int i = 0; i < 20; ++i)
            store->commitLearned(u"Term%1x%2"_s.arg(round).arg(i), context);
        store->clearLearned();
        store->flush();
        if (round == 0) {
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
        }
    }
});

}

TEST(LearnedTermStoreKill, KilledWriterLeavesAWholeFile)
{
    QTemporaryDir dir;
    const QString path = dir.path() + u"/Learned/learned-terms.json"_s;
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE(run);
        QProcess child;
        QProcessEnvironment environment = childEnvironment();
        environment.insert(u"VORLENTIC_LEARNED_TEST_FILE"_s, path);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), ChildRoutine::arguments(routine));
        ASSERT_TRUE(child.waitForStarted(10000));
        while (!child.canReadLine() && child.state() == QProcess::Running)
            child.waitForReadyRead(100);
        ASSERT_EQ(child.readLine().trimmed(), QByteArray("ready"));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));

        StoreHarness reader;
        auto store = LearnedTermStore::make(path, reader.options());
        ASSERT_TRUE(store);
        EXPECT_EQ(reader.lines, QStringList{u"Correction learning: store outcome=loaded"_s});
        EXPECT_EQ(store->current().status, (LearnedTermStore::Status{LearnedTermStore::Status::Kind::ok, {}}));
    }
}
