// Commits through their gates, edits, removals, suppressions and reverts,
// and that refused or failed changes leave file and state alone.
#include "learning/store/LearnedTermStore.h"
#include "support/EventLoopPump.h"
#include "support/TextTestPrinters.h"

#include "LearnedStoreTestSupport.h"

#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Commit = LearnedTermStore::CommitOutcome::Kind;
using Change = LearnedTermStore::ChangeOutcome;
using Reason = LearnedTermStore::SuppressionReason;

namespace {

struct Fixture {
    StoreHarness harness;
    MemoryFiles files;
    std::shared_ptr<LearnedTermStore> store = harness.make(files.fileSystem());

    Commit commit(const QString& term, LearnedTermStore::CommitContext context = openContext())
    {
        return outcomeOf<LearnedTermStore::CommitOutcome>(
                   [&](auto done) { store->commitLearned(term, std::move(context), done); })
            .kind;
    }
    QUuid commitId(const QString& term)
    {
        return outcomeOf<LearnedTermStore::CommitOutcome>(
                   [&](auto done) { store->commitLearned(term, openContext(), done); })
            .id;
    }
    template <typename Operation>
    Change change(Operation operation)
    {
        return outcomeOf<Change>(operation);
    }
    QByteArray file() const { return files.files.value(harness.path()); }
    QStringList keys() const
    {
        QStringList keys;
        for (const auto& s : store->current().suppressed)
            keys.append(s.key);
        return keys;
    }
};

LearnedTermStore::CommitContext contextWith(bool authority, bool enabled)
{
    LearnedTermStore::CommitContext context = openContext();
    context.authorityValid = [authority] { return authority; };
    context.enabled = [enabled] { return enabled; };
    return context;
}

}

TEST(LearnedTermStoreChanges, CommitGatesRunInOrder)
{
    Fixture f;
    const QUuid suppressed = f.commitId(u"Figma"_s);
    f.change([&](auto done) { f.store->remove(suppressed, Reason::removed, done); });
    ASSERT_EQ(f.commit(u"Lorvick"_s), Commit::created);
    const QByteArray before = f.file();

    EXPECT_EQ(f.commit(u"Vask"_s, contextWith(false, false)), Commit::stale);
    EXPECT_EQ(f.commit(u"Vask"_s, contextWith(true, false)), Commit::disabled);
    EXPECT_EQ(f.commit(u"Lor\u200Bvik"_s), Commit::saveFailed);
    EXPECT_EQ(f.commit(QString()), Commit::saveFailed);
    EXPECT_EQ(f.commit(u"figma"_s, openContext({u"figma"_s})), Commit::suppressed);
    EXPECT_EQ(f.commit(u"Postgres"_s, openContext({u"postgres"_s})), Commit::manual);
    EXPECT_EQ(f.commit(u"Lorvick"_s), Commit::duplicate);
    EXPECT_EQ(f.commit(u" LORVICK "_s), Commit::duplicate);
    EXPECT_EQ(f.file(), before);
    EXPECT_EQ(f.harness.lines.count(u"Correction learning: store outcome=save-failed"_s), 2);
}

TEST(LearnedTermStoreChanges, CapacityCountsLearnedTermsOnly)
{
    Fixture f;
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(f.commit(u"Term%1x"_s.arg(i)), Commit::created);
    EXPECT_EQ(f.commit(u"Overflow"_s), Commit::capacity);
    const QUuid first = f.store->current().terms.front().id;
    EXPECT_EQ(f.change([&](auto done) { f.store->edit(first, u"Renamed"_s, done); }), Change::done);
    EXPECT_EQ(f.commit(u"Another"_s), Commit::created); // the edited term no longer counts
    EXPECT_EQ(f.commit(u"OneMore"_s), Commit::capacity);
}

TEST(LearnedTermStoreChanges, StaleAtTheInstantOfWritingLeavesNoTrace)
{
    for (bool staged : {true, false}) {
        SCOPED_TRACE(staged);
        StoreHarness harness;
        MemoryFiles files;
        auto store = harness.make(files.fileSystem(staged));
        LearnedTermStore::CommitContext context = openContext();
        int asked = 0;
        context.linearize = [&asked] { return ++asked < 2; }; // lapses after the first question
        EXPECT_EQ(outcomeOf<LearnedTermStore::CommitOutcome>([&](auto done) {
                      store->commitLearned(u"Lorvick"_s, context, done);
                  }).kind,
                  Commit::stale);
        EXPECT_TRUE(files.files.isEmpty());
        EXPECT_TRUE(store->current().terms.empty());
    }
}

TEST(LearnedTermStoreChanges, EditMarksEditedAndSuppressesTheOldSpelling)
{
    Fixture f;
    const QUuid id = f.commitId(u"Lorvik"_s);
    EXPECT_EQ(f.change([&](auto done) { f.store->edit(id, u"Lorvick"_s, done); }), Change::done);
    const auto term = f.store->current().terms.front();
    EXPECT_EQ(term.term, u"Lorvick"_s);
    EXPECT_EQ(term.provenance, LearnedTermStore::Provenance::edited);
    EXPECT_EQ(f.keys(), QStringList{u"lorvik"_s});
    EXPECT_EQ(f.store->current().suppressed.front().reason, Reason::edited);
    EXPECT_EQ(f.commit(u"Lorvik"_s), Commit::suppressed);
    EXPECT_EQ(f.commit(u"Lorvick"_s), Commit::duplicate);

    // Same spelling: a learned term becomes edited, then nothing changes.
    const QUuid other = f.commitId(u"Vask"_s);
    EXPECT_EQ(f.change([&](auto done) { f.store->edit(other, u"Vask"_s, done); }), Change::done);
    EXPECT_EQ(f.change([&](auto done) { f.store->edit(other, u"Vask"_s, done); }), Change::unchanged);
    // A case change keeps the key and adds no suppression.
    EXPECT_EQ(f.change([&](auto done) { f.store->edit(other, u"VASK"_s, done); }), Change::done);
    EXPECT_EQ(f.keys(), QStringList{u"lorvik"_s});
    EXPECT_EQ(f.change([&](auto done) { f.store->edit(other, u"lorvick"_s, done); }), Change::duplicate);
    EXPECT_EQ(f.change([&](auto done) { f.store->edit(other, u"Bad;term"_s, done); }), Change::invalid);
    EXPECT_EQ(f.change([&](auto done) { f.store->edit(QUuid::createUuid(), u"Fine"_s, done); }), Change::notFound);
    // Editing onto a suppressed spelling lifts that suppression.
    EXPECT_EQ(f.change([&](auto done) { f.store->edit(other, u"Lorvik"_s, done); }), Change::done);
    EXPECT_EQ(f.keys(), QStringList{u"vask"_s});
}

TEST(LearnedTermStoreChanges, RemoveForgetAllowAgainAndRevert)
{
    Fixture f;
    const QUuid a = f.commitId(u"Lorvick"_s);
    const QUuid b = f.commitId(u"Vask"_s);
    const QUuid c = f.commitId(u"Figma"_s);
    EXPECT_EQ(f.change([&](auto done) { f.store->remove(a, Reason::undone, done); }), Change::done);
    EXPECT_EQ(f.keys(), QStringList{u"lorvick"_s});
    EXPECT_EQ(f.change([&](auto done) { f.store->remove(a, Reason::undone, done); }), Change::notFound);
    EXPECT_EQ(f.change([&](auto done) { f.store->forget(b, done); }), Change::done);
    EXPECT_EQ(f.keys(), QStringList{u"lorvick"_s});
    EXPECT_EQ(f.change([&](auto done) { f.store->forget(b, done); }), Change::notFound);
    EXPECT_EQ(f.change([&](auto done) { f.store->allowAgain(u"Lorvick"_s, done); }), Change::done);
    EXPECT_TRUE(f.keys().isEmpty());
    EXPECT_EQ(f.change([&](auto done) { f.store->allowAgain(u"nothing"_s, done); }), Change::notFound);
    EXPECT_EQ(f.commit(u"Lorvick"_s), Commit::created);

    EXPECT_EQ(f.change([&](auto done) {
        f.store->revertSessionTerm(
            c, [] { return false; }, done);
    }),
              Change::stale);
    EXPECT_EQ(f.change([&](auto done) {
        f.store->revertSessionTerm(
            c, [] { return true; }, done);
    }),
              Change::done);
    EXPECT_TRUE(f.keys().isEmpty());
    const QUuid edited = f.store->current().terms.front().id;
    f.change([&](auto done) { f.store->edit(edited, u"Lorvik"_s, done); });
    EXPECT_EQ(f.change([&](auto done) {
        f.store->revertSessionTerm(
            edited, [] { return true; }, done);
    }),
              Change::notFound);
}

TEST(LearnedTermStoreChanges, ClearLearnedKeepsEditedTermsAndSuppressesOnce)
{
    Fixture f;
    const QUuid edited = f.commitId(u"Lorvick"_s);
    f.change([&](auto done) { f.store->edit(edited, u"Lorvik"_s, done); });
    f.commit(u"Vask"_s);
    f.commit(u"Figma"_s);
    EXPECT_EQ(f.change([&](auto done) { f.store->clearLearned(done); }), Change::done);
    ASSERT_EQ(f.store->current().terms.size(), 1u);
    EXPECT_EQ(f.store->current().terms.front().term, u"Lorvik"_s);
    EXPECT_EQ(f.keys(), (QStringList{u"lorvick"_s, u"vask"_s, u"figma"_s}));
    EXPECT_EQ(f.change([&](auto done) { f.store->clearLearned(done); }), Change::unchanged);
    // Learned again and cleared again: each key is still listed once.
    f.change([&](auto done) { f.store->allowAgain(u"vask"_s, done); });
    f.commit(u"Vask"_s);
    f.change([&](auto done) { f.store->clearLearned(done); });
    EXPECT_EQ(f.keys(), (QStringList{u"lorvick"_s, u"figma"_s, u"vask"_s}));
}

TEST(LearnedTermStoreChanges, FailedWritesChangeNothing)
{
    Fixture f;
    const QUuid id = f.commitId(u"Lorvick"_s);
    const LearnedTermStore::Snapshot before = f.store->current();
    const QByteArray file = f.file();
    f.files.writeFails = true;
    EXPECT_EQ(f.commit(u"Vask"_s), Commit::saveFailed);
    EXPECT_EQ(f.change([&](auto done) { f.store->remove(id, Reason::removed, done); }), Change::saveFailed);
    EXPECT_EQ(f.change([&](auto done) { f.store->edit(id, u"Lorvik"_s, done); }), Change::saveFailed);
    EXPECT_EQ(f.change([&](auto done) { f.store->clearLearned(done); }), Change::saveFailed);
    EXPECT_EQ(f.store->current(), before);
    EXPECT_EQ(f.store->snapshot(), before);
    EXPECT_EQ(f.file(), file);
}

TEST(LearnedTermStoreChanges, CanonicallyEquivalentSpellingsAreOneTerm)
{
    Fixture f;
    EXPECT_EQ(f.commit(u"Ve\u0301lour"_s), Commit::created);
    EXPECT_EQ(f.store->current().terms.front().term, u"V\u00E9lour"_s);
    EXPECT_EQ(f.commit(u"V\u00E9lour"_s), Commit::duplicate);
    const QUuid id = f.store->current().terms.front().id;
    f.change([&](auto done) { f.store->remove(id, Reason::removed, done); });
    EXPECT_EQ(f.change([&](auto done) { f.store->allowAgain(u"ve\u0301lour"_s, done); }), Change::done);
}

TEST(LearnedTermStoreChanges, SuppressionKeysForDisplay)
{
    EXPECT_TRUE(LearnedTermStore::isDisplayableSuppressionKey(u"lorvik"_s));
    EXPECT_TRUE(LearnedTermStore::isDisplayableSuppressionKey(QString(200, u'a')));
    for (const QString& bad : {QString(), u"a\nb"_s, u"a<b"_s, u"a;b"_s, u"a\u200Bb"_s, u"a\uFF1Eb"_s})
        EXPECT_FALSE(LearnedTermStore::isDisplayableSuppressionKey(bad)) << bad.toStdString();
    EXPECT_EQ(LearnedTermStore::storableTerm(u"  Lorvik \n"_s), u"Lorvik"_s);
    EXPECT_FALSE(LearnedTermStore::storableTerm(u"Lor\u2060vik"_s));
    EXPECT_TRUE(LearnedTermStore::suppressionBlocks({u"Lorvik"_s, Reason::removed, {}}, u"lorvik"_s));
}

TEST(LearnedTermStoreChanges, LiveQueuePublishesOnTheMainThreadInOrder)
{
    StoreHarness harness;
    LearnedTermStore::Options options;
    options.log = [](const QString&) {};
    auto store = LearnedTermStore::make(harness.path(), options);
    ASSERT_TRUE(store);
    QSignalSpy published(store.get(), &LearnedTermStore::snapshotChanged);
    std::vector<Commit> outcomes;
    for (const QString& term : {u"Lorvick"_s, u"Vask"_s, u"lorvick"_s}) {
        store->commitLearned(term, openContext(), [&outcomes](auto outcome) {
            EXPECT_TRUE(QThread::currentThread() == qApp->thread());
            outcomes.push_back(outcome.kind);
        });
    }
    store->flush();
    EXPECT_EQ(store->current().terms.size(), 2u);
    ASSERT_TRUE(pumpUntil([&] { return outcomes.size() == 3; }));
    EXPECT_EQ(outcomes, (std::vector<Commit>{Commit::created, Commit::created, Commit::duplicate}));
    EXPECT_EQ(store->snapshot(), store->current());
    EXPECT_EQ(store->property("snapshot").value<LearnedTermStore::Snapshot>(), store->current());
    EXPECT_EQ(published.count(), 3); // the load and two commits
    QFile file(harness.path());
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

TEST(LearnedTermStoreChanges, FlushRefusesToWaitOnItsOwnQueue)
{
    StoreHarness harness;
    LearnedTermStore::Options options;
    options.log = [](const QString&) {};
    auto store = LearnedTermStore::make(harness.path(), options);
    ASSERT_TRUE(store);
    std::atomic<bool> refused{false};
    LearnedTermStore::CommitContext context = openContext();
    context.enabled = [&] {
        try {
            store->flush();
        } catch (const std::logic_error&) {
            refused = true;
        }
        return true;
    };
    store->commitLearned(u"Lorvick"_s, context);
    store->flush();
    EXPECT_TRUE(refused);
    EXPECT_EQ(store->current().terms.size(), 1u);
}
