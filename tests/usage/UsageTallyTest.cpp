#include "usage/UsageTally.h"
#include "support/EventLoopPump.h"
#include "support/TestFiles.h"

#include "history/HistoryItem.h"
#include "history/StorePaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Kind = UsageTally::Status::Kind;
using Source = UsageCoverage::Source;

// A clock the test moves and the log lines a tally wrote.
struct Fixture {
    QTemporaryDir root;
    QString path = root.filePath(u"usage-tally.json"_s);
    std::shared_ptr<QDateTime> now = std::make_shared<QDateTime>(QDate(2026, 10, 15), QTime(9, 30, 15, 600), Qt::UTC);
    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    std::shared_ptr<std::atomic<bool>> writesFail = std::make_shared<std::atomic<bool>>(false);

    UsageTally::Options options() const
    {
        UsageTally::Options options;
        options.now = [now = now] { return *now; };
        options.timeZone = [] { return QTimeZone("UTC"); };
        options.stamp = [] { return u"20261015T120000Z"_s; };
        options.log = [log = log](const QString& line) { log->append(line); };
        options.fileSystem.write = [fail = writesFail](const QByteArray& bytes, const QString& path) {
            return !*fail && UsageTallyFileSystem::stagedWrite(bytes, path);
        };
        return options;
    }
    std::unique_ptr<UsageTally> open() const { return UsageTally::open(path, false, options()); }
    std::optional<UsageTallyFile> onDisk() const
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return UsageTallyFile::decode(file.readAll());
    }
    void setDay(int day) { *now = QDateTime(QDate(2026, 10, day), QTime(9, 0), Qt::UTC); }
};

UsageTally::Delta delta(const QString& day, qint64 words)
{
    return {day, words, std::nullopt};
}

HistoryItem historyItem(const QString& id, const QDateTime& date, const QString& text = u"four words right here"_s,
                        const QString& engine = u"gpt-live-transcribe"_s, double seconds = 2, qint64 latencyMs = 500)
{
    HistoryItem item;
    item.id = id;
    item.date = date;
    item.raw = u"four words right here"_s;
    item.text = text;
    item.mode = u"clean"_s;
    item.engine = engine;
    item.seconds = seconds;
    item.latencyMs = latencyMs;
    return item;
}

QDateTime at(int day, int hour = 12)
{
    return QDateTime(QDate(2026, 10, day), QTime(hour, 0), Qt::UTC);
}

}

TEST(UsageTallyTest, LoadOutcomes)
{
    UsageTallyFile valid;
    valid.days.insert(u"2026-10-14"_s, UsageDay{1, 3, 0, 0, 0, 0, 0});
    UsageTallyFile negative = valid;
    negative.days[u"2026-10-14"_s].words = -3;
    UsageTallyFile future = valid;
    future.version = 2;
    UsageTallyFile badKey = valid;
    badKey.days.insert(u"2026-02-30"_s, UsageDay{});
    const QByteArray written = valid.encode().value();
    QByteArray overflowing = written;
    overflowing.replace("\"words\" : 3", "\"words\" : 100000000000000000000");
    ASSERT_NE(overflowing, written);
    struct Case {
        const char* name;
        std::optional<QByteArray> bytes; // none: no file
        UsageTally::Status status;
        QString logLine;
        bool movedAside;
    };
    const QList<Case> cases{
        {"no file", std::nullopt, {Kind::ok, {}}, u"Usage tally: store outcome=empty"_s, false},
        {"a valid file", valid.encode(), {Kind::ok, {}}, u"Usage tally: store outcome=loaded"_s, false},
        {"not JSON",
         QByteArray("{{{"),
         {Kind::recovered, {}},
         u"Usage tally: store outcome=recovered-malformed"_s,
         true},
        {"a negative count",
         negative.encode(),
         {Kind::recovered, {}},
         u"Usage tally: store outcome=recovered-malformed"_s,
         true},
        {"a future version",
         future.encode(),
         {Kind::recovered, {}},
         u"Usage tally: store outcome=recovered-malformed"_s,
         true},
        {"a day that does not exist",
         badKey.encode(),
         {Kind::recovered, {}},
         u"Usage tally: store outcome=recovered-malformed"_s,
         true},
        {"a count past 64 bits",
         overflowing,
         {Kind::recovered, {}},
         u"Usage tally: store outcome=recovered-malformed"_s,
         true},
        {"cut short",
         written.left(written.size() / 2),
         {Kind::recovered, {}},
         u"Usage tally: store outcome=recovered-malformed"_s,
         true},
        {"exactly the largest size",
         QByteArray(UsageTallyFileSystem::maximumBytes, ' '),
         {Kind::recovered, {}},
         u"Usage tally: store outcome=recovered-malformed"_s,
         true},
        {"too large",
         QByteArray(UsageTallyFileSystem::maximumBytes + 1, ' '),
         {Kind::readOnly, u"too-large"_s},
         u"Usage tally: store outcome=read-only-too-large"_s,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fixture;
        if (c.bytes)
            writeTestFile(fixture.root, u"usage-tally.json"_s, *c.bytes);
        const auto tally = fixture.open();
        ASSERT_TRUE(tally);
        EXPECT_EQ(tally->status(), c.status);
        EXPECT_EQ(fixture.log->value(0), c.logLine);
        EXPECT_EQ(tally->file(), c.status.kind == Kind::ok && c.bytes ? valid : UsageTallyFile{});
        const QStringList copies = QDir(fixture.root.path()).entryList({u"usage-tally.malformed-*"_s});
        if (c.movedAside) {
            EXPECT_EQ(
                copies,
                QStringList{u"usage-tally.malformed-20261015T120000Z-"_s + copies.value(0).mid(39, 4) + u".json"_s});
            QFile copy(fixture.root.filePath(copies.value(0)));
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
            EXPECT_EQ(copy.readAll(), *c.bytes);
        } else {
            EXPECT_TRUE(copies.isEmpty());
        }
        EXPECT_FALSE(QFile::exists(fixture.path) && !c.bytes) << "creation wrote a file";
    }
}

TEST(UsageTallyTest, AReadOnlyTallyNeverChangesOrWrites)
{
    Fixture fixture;
    const QByteArray bad = "not a tally";
    writeTestFile(fixture.root, u"usage-tally.json"_s, bad);
    UsageTally::Options options = fixture.options();
    int attempts = 0;
    options.fileSystem.renameExclusive = [&](const QString&, const QString&) {
        ++attempts;
        return false;
    };
    const auto tally = UsageTally::open(fixture.path, false, options);
    EXPECT_EQ(attempts, 8);
    EXPECT_EQ(tally->status(), (UsageTally::Status{Kind::readOnly, u"recovery-failed"_s}));
    tally->setEnabled(true);
    tally->record(delta(u"2026-10-15"_s, 3));
    tally->clear();
    tally->switchStatistics(true, {historyItem(u"a"_s, at(1))}, false, true);
    tally->flush();
    EXPECT_FALSE(tally->isCounting());
    EXPECT_EQ(tally->file(), UsageTallyFile{});
    QFile file(fixture.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bad);
}

TEST(UsageTallyTest, CountingSpansFollowTheSwitch)
{
    Fixture fixture;
    const auto tally = fixture.open();
    tally->record(delta(u"2026-10-15"_s, 3)); // not counting yet
    tally->setEnabled(true);
    tally->setEnabled(true);
    tally->record(delta(u"2026-10-15"_s, 3));
    tally->record(delta(u"2026-10-15"_s, 4));
    tally->record(delta(u"bad key"_s, 4));
    tally->setEnabled(false);
    tally->record(delta(u"2026-10-15"_s, 100)); // off
    tally->setEnabled(true); // the same day reopens the span
    EXPECT_EQ(tally->file().coverage, (QList<UsageCoverage>{{u"2026-10-15"_s, std::nullopt, Source::tally}}));
    fixture.setDay(17);
    tally->setEnabled(false);
    fixture.setDay(19);
    tally->setEnabled(true);
    EXPECT_EQ(tally->file().coverage,
              (QList<UsageCoverage>{{u"2026-10-15"_s, u"2026-10-17"_s, Source::tally},
                                    {u"2026-10-19"_s, std::nullopt, Source::tally}}));
    EXPECT_EQ(tally->file().days.value(u"2026-10-15"_s), (UsageDay{2, 7, 0, 0, 0, 0, 0}));
    // The clock going back never makes a span end before it starts.
    fixture.setDay(10);
    tally->setEnabled(false);
    EXPECT_EQ(tally->file().coverage.last().to, u"2026-10-19"_s);

    tally->flush();
    EXPECT_EQ(fixture.onDisk(), tally->file());
    EXPECT_EQ(UsageTally::open(fixture.path, false, fixture.options())->file(), tally->file());
}

TEST(UsageTallyTest, ClearRestartsCountingAndEndsTheImport)
{
    Fixture fixture;
    const auto tally = fixture.open();
    tally->switchStatistics(true, {}, true, true); // the history is unreadable: pending
    ASSERT_EQ(tally->file().backfill->state, UsageBackfill::State::pending);
    tally->record(delta(u"2026-10-15"_s, 3));
    fixture.setDay(16);
    tally->clear();
    EXPECT_TRUE(tally->file().days.isEmpty());
    EXPECT_EQ(tally->file().coverage, (QList<UsageCoverage>{{u"2026-10-16"_s, std::nullopt, Source::tally}}));
    EXPECT_EQ(tally->file().backfill->state, UsageBackfill::State::done);
    EXPECT_EQ(tally->file().backfill->cutoff, QDateTime(QDate(2026, 10, 15), QTime(9, 30, 15), Qt::UTC));

    tally->setEnabled(false);
    tally->clear();
    EXPECT_TRUE(tally->file().coverage.isEmpty());
    tally->flush();
    EXPECT_EQ(fixture.onDisk(), tally->file());

    const auto fresh = UsageTally::memory(UsageTallyFile{}, fixture.options());
    fresh->clear();
    EXPECT_EQ(fresh->file().backfill,
              (UsageBackfill{UsageBackfill::State::done, QDateTime(QDate(2026, 10, 16), QTime(9, 0), Qt::UTC), 0}));
}

TEST(UsageTallyTest, FailedWritesKeepCountingInMemoryUntilASaveSucceeds)
{
    Fixture fixture;
    const auto tally = fixture.open();
    tally->setEnabled(true);
    tally->flush();
    *fixture.writesFail = true;
    tally->record(delta(u"2026-10-15"_s, 3));
    tally->flush();
    EXPECT_EQ(tally->status().kind, Kind::memoryOnly);
    EXPECT_TRUE(fixture.log->contains(u"Usage tally: write outcome=failed"_s));
    *fixture.writesFail = false;
    tally->record(delta(u"2026-10-15"_s, 4));
    tally->flush();
    EXPECT_EQ(tally->status().kind, Kind::ok);
    EXPECT_EQ(fixture.onDisk()->days.value(u"2026-10-15"_s).words, 7);
}

TEST(UsageTallyTest, ASaveQueuedBeforeAClearNeverBringsDaysBack)
{
    Fixture fixture;
    const auto tally = fixture.open();
    tally->setEnabled(true);
    for (int n = 0; n < 50; ++n)
        tally->record(delta(u"2026-10-15"_s, 1));
    tally->clear();
    tally->flush();
    EXPECT_EQ(fixture.onDisk(), tally->file());
    EXPECT_TRUE(fixture.onDisk()->days.isEmpty());
    // The older saves' outcomes, still on their way to the main queue, do
    // not override the newest one.
    *fixture.writesFail = true;
    tally->record(delta(u"2026-10-15"_s, 1));
    tally->flush();
    ASSERT_EQ(tally->status().kind, Kind::memoryOnly);
    ASSERT_TRUE(drainMainQueue());
    EXPECT_EQ(tally->status().kind, Kind::memoryOnly);
}

TEST(UsageTallyTest, AMemoryTallyCountsWithoutAFile)
{
    const auto tally = UsageTally::memory();
    EXPECT_FALSE(tally->isCounting());
    tally->setEnabled(true);
    tally->record(delta(u"2026-10-15"_s, 3));
    tally->flush();
    EXPECT_EQ(tally->file().days.value(u"2026-10-15"_s).words, 3);
    EXPECT_TRUE(tally->path().isEmpty());
}

TEST(UsageTallyTest, PathApproval)
{
    QTemporaryDir root;
    const QString real = StorePaths::realSupportFolder();
    const QString climb = root.path() + u"/"_s + u"../"_s.repeated(root.path().count(u'/')) + real.mid(1);
    ASSERT_TRUE(QFile::link(real, root.filePath(u"link"_s)));
    struct Case {
        const char* name;
        QString path;
        bool allowProduction;
        bool accepted;
    };
    const QList<Case> cases{
        {"a temporary file", root.filePath(u"usage-tally.json"_s), false, true},
        {"the production file without permission", UsageTally::productionPath(), false, false},
        {"another file of the real folder", real + u"/Learned/x.json"_s, false, false},
        {"a climb into the real folder", climb + u"/usage-tally.json"_s, false, false},
        {"a link to the real folder", root.filePath(u"link/usage-tally.json"_s), false, false},
        {"a relative path", u"usage-tally.json"_s, false, false},
        {"the production file with permission", UsageTally::productionPath(), true, true},
        {"a temporary file with permission", root.filePath(u"usage-tally.json"_s), true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UsageTally::acceptsPath(c.path, c.allowProduction), c.accepted) << c.name;
    EXPECT_FALSE(UsageTally::open(UsageTally::productionPath(), false));
}

namespace {

struct BackfillRun {
    Fixture fixture;
    std::unique_ptr<UsageTally> tally = fixture.open();
};

}

TEST(UsageTallyTest, BackfillImportsTheHistoryOnce)
{
    BackfillRun run;
    *run.fixture.now = at(15, 12);
    const QList<HistoryItem> items{
        historyItem(u"old"_s, at(10)),
        historyItem(u"dup"_s, at(11)), // the newer "dup" below wins
        historyItem(u"short"_s, at(12), u"two words"_s, u"openai"_s, 0.2), // untimed
        historyItem(u"mock"_s, at(12), u"words"_s, u"mock-pro"_s),
        historyItem(u" "_s, at(12)),
        historyItem(u"none"_s, at(12), u"…"_s),
        historyItem(u"dup"_s, at(13)),
        historyItem(u"cutoff"_s, at(15, 12)), // exactly at the cutoff: taken
        historyItem(u"dup"_s, at(16)), // after the cutoff: skipped, hides nothing
    };
    run.tally->switchStatistics(true, items, false, true);
    const UsageTallyFile& file = run.tally->file();
    EXPECT_EQ(file.backfill, (UsageBackfill{UsageBackfill::State::done, at(15, 12), 9}));
    EXPECT_EQ(file.coverage,
              (QList<UsageCoverage>{{u"2026-10-10"_s, u"2026-10-15"_s, Source::history},
                                    {u"2026-10-15"_s, std::nullopt, Source::tally}}));
    EXPECT_EQ(file.days.keys(), (QStringList{u"2026-10-10"_s, u"2026-10-12"_s, u"2026-10-13"_s, u"2026-10-15"_s}));
    EXPECT_EQ(file.days.value(u"2026-10-12"_s), (UsageDay{1, 2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(file.days.value(u"2026-10-13"_s), (UsageDay{1, 4, 2, 0.5, 1, 4, 4}));

    // Off and on again never imports a second time.
    run.tally->switchStatistics(false, items, false, true);
    *run.fixture.now = at(16);
    run.tally->switchStatistics(true, items + QList{historyItem(u"late"_s, at(14))}, false, true);
    EXPECT_EQ(run.tally->file().days.keys().size(), 4);
    EXPECT_EQ(run.tally->file().backfill->historyItems, 9);
}

TEST(UsageTallyTest, BackfillEdges)
{
    {
        SCOPED_TRACE("statistics off write nothing");
        BackfillRun run;
        run.tally->switchStatistics(false, {historyItem(u"a"_s, at(10))}, false, true);
        run.tally->flush();
        EXPECT_FALSE(QFile::exists(run.fixture.path));
        EXPECT_EQ(run.tally->file(), UsageTallyFile{});
    }
    {
        SCOPED_TRACE("with history off the span ends on the newest day");
        BackfillRun run;
        run.tally->switchStatistics(true, {historyItem(u"a"_s, at(10)), historyItem(u"b"_s, at(12))}, false, false);
        EXPECT_EQ(run.tally->file().coverage.first(),
                  (UsageCoverage{u"2026-10-10"_s, u"2026-10-12"_s, Source::history}));
    }
    {
        SCOPED_TRACE("a full history drops its oldest day");
        BackfillRun run;
        QList<HistoryItem> items;
        for (int n = 0; n < 500; ++n)
            items.append(historyItem(QString::number(n), at(1 + n / 100)));
        run.tally->switchStatistics(true, items, false, true);
        EXPECT_EQ(run.tally->file().coverage.first().from, u"2026-10-02"_s);
        EXPECT_FALSE(run.tally->file().days.contains(u"2026-10-01"_s));
        EXPECT_EQ(run.tally->file().days.value(u"2026-10-02"_s).dictations, 100);
    }
    {
        SCOPED_TRACE("an empty history");
        BackfillRun run;
        run.tally->switchStatistics(true, {}, false, true);
        EXPECT_EQ(run.tally->file().coverage, (QList<UsageCoverage>{{u"2026-10-15"_s, std::nullopt, Source::tally}}));
        EXPECT_EQ(run.tally->file().backfill->state, UsageBackfill::State::done);
    }
}

TEST(UsageTallyTest, AnUnreadableHistoryIsImportedLaterUpToTheFirstCutoff)
{
    Fixture fixture;
    const QDateTime firstCutoff(QDate(2026, 10, 15), QTime(9, 30, 15), Qt::UTC);
    {
        const auto tally = fixture.open();
        tally->switchStatistics(true, {}, true, true);
        EXPECT_EQ(tally->file().backfill, (UsageBackfill{UsageBackfill::State::pending, firstCutoff, 0}));
        tally->record(delta(u"2026-10-15"_s, 5)); // counted live
        fixture.setDay(16);
        tally->switchStatistics(true, {}, true, true); // still unreadable: the first cutoff stays
        EXPECT_EQ(tally->file().backfill->cutoff, firstCutoff);
        tally->flush();
    }
    fixture.setDay(17);
    const auto reopened = fixture.open();
    reopened->switchStatistics(
        true,
        {historyItem(u"before"_s, at(14)), historyItem(u"sameday"_s, at(15, 8)), historyItem(u"live"_s, at(15, 10))},
        false, true);
    const UsageTallyFile& file = reopened->file();
    EXPECT_EQ(file.backfill, (UsageBackfill{UsageBackfill::State::done, firstCutoff, 3}));
    EXPECT_EQ(file.coverage,
              (QList<UsageCoverage>{{u"2026-10-14"_s, u"2026-10-15"_s, Source::history},
                                    {u"2026-10-15"_s, std::nullopt, Source::tally}}));
    EXPECT_EQ(file.days.value(u"2026-10-15"_s).dictations, 2) << "the live one and the one before the cutoff";
}
