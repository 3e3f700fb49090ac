// Loading the learned-terms file: what each kind of file makes of the store,
// what is logged, and that a file the store cannot trust is never rewritten.
#include "learning/store/LearnedTermStore.h"
#include "support/TextTestPrinters.h"

#include "LearnedStoreTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using Status = LearnedTermStore::Status;

namespace {

const QString logPrefix = u"Correction learning: store outcome="_s;

QJsonObject termObject(const QString& term, const QString& provenance = u"learned"_s, QString id = {})
{
    if (id.isEmpty())
        id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return {{u"created"_s, u"2026-01-02"_s},
            {u"id"_s, id},
            {u"provenance"_s, provenance},
            {u"term"_s, term},
            {u"updated"_s, u"2026-01-02"_s}};
}

QByteArray fileWith(const QJsonArray& terms, const QJsonArray& suppressed = {}, int version = 1,
                    const QString& schema = LearnedTermStore::schema)
{
    return QJsonDocument(
               QJsonObject{
                   {u"schema"_s, schema}, {u"version"_s, version}, {u"terms"_s, terms}, {u"suppressed"_s, suppressed}})
        .toJson();
}

QStringList malformedCopies(const QString& folder)
{
    return QDir(folder).entryList({LearnedTermStore::malformedPrefix + u"*"_s}, QDir::Files | QDir::Hidden);
}

}

TEST(LearnedTermStoreLoad, MissingFileIsEmptyAndCreatesNothing)
{
    StoreHarness harness;
    auto store = harness.make();
    EXPECT_EQ(store->current().status, (Status{Status::Kind::ok, {}}));
    EXPECT_TRUE(store->current().terms.empty());
    EXPECT_EQ(harness.lines, QStringList{logPrefix + u"empty"_s});
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(harness.path()).absolutePath()));
    EXPECT_EQ(store->snapshot(), store->current());
}

TEST(LearnedTermStoreLoad, MalformedFilesAreMovedAsideWithTheirBytes)
{
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("{ not json at all"),
        fileWith({termObject(u"Lorvik"_s)}, {}, 1, u"other"_s),
        fileWith({termObject(u"Lorvik"_s)}, {}, 2),
        fileWith({termObject(u"Lorvik"_s, u"guessed"_s)}),
        fileWith({termObject(u"Lorvik"_s, u"learned"_s, u"not-a-uuid"_s)}),
        QByteArray(R"({"schema":"talvenora-quive-learned-terms","version":1,"terms":[{"term":"x"}],"suppressed":[]})"),
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toStdString());
        StoreHarness harness;
        put(harness.path(), bytes);
        auto store = harness.make();
        EXPECT_EQ(store->current().status, (Status{Status::Kind::recoveredFromMalformed, {}}));
        EXPECT_EQ(harness.lines, QStringList{logPrefix + u"recovered-malformed"_s});
        const QString folder = QFileInfo(harness.path()).absolutePath();
        const QStringList copies = malformedCopies(folder);
        ASSERT_EQ(copies.size(), 1);
        EXPECT_TRUE(QRegularExpression(u"^learned-terms\\.malformed-\\d{8}T\\d{6}Z-[0-9a-f]{4}\\.json$"_s)
                        .match(copies.front())
                        .hasMatch());
        EXPECT_EQ(contentOf(folder + u'/' + copies.front()), bytes);
        EXPECT_FALSE(QFileInfo::exists(harness.path()));

        // The next change writes a valid file in its place.
        std::optional<LearnedTermStore::CommitOutcome> outcome;
        store->commitLearned(u"Lorvick"_s, openContext(), [&](auto value) { outcome = value; });
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->kind, LearnedTermStore::CommitOutcome::Kind::created);
        StoreHarness reread;
        auto again = LearnedTermStore::make(harness.path(), reread.options());
        EXPECT_EQ(again->current().terms.size(), 1u);
    }
}

TEST(LearnedTermStoreLoad, RefusedEntriesMakeTheStoreReadOnlyAndKeepTheFile)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QJsonArray hundredAndOne;
    for (int i = 0; i < 101; ++i)
        hundredAndOne.append(termObject(u"Term%1x"_s.arg(i)));
    struct Case {
        const char* name;
        QJsonArray terms;
        size_t kept;
        int refused;
    };
    const Case cases[] = {
        {"101 learned terms", hundredAndOne, 100, 1},
        {"same id", {termObject(u"Lorvik"_s, u"learned"_s, id), termObject(u"Vask"_s, u"edited"_s, id)}, 1, 1},
        {"case variant", {termObject(u"Lorvik"_s), termObject(u"LORVIK"_s)}, 1, 1},
        {"line separator", {termObject(u"Lor\u2028vik"_s), termObject(u"Vask"_s)}, 1, 1},
        {"next line", {termObject(u"Lor\u0085vik"_s)}, 0, 1},
        {"vertical tab", {termObject(u"Lor\u000Bvik"_s)}, 0, 1},
        {"zero-width space", {termObject(u"Lor\u200Bvik"_s)}, 0, 1},
        {"byte-order mark", {termObject(u"\uFEFFLorvik"_s)}, 0, 1},
        {"fullwidth semicolon", {termObject(u"Lor\uFF1Bvik"_s)}, 0, 1},
        {"small angle brackets", {termObject(u"\uFE64Lorvik\uFE65"_s)}, 0, 1},
        {"65 units", {termObject(QString(65, u'a'))}, 0, 1},
        {"trailing newline", {termObject(u"Lorvik\n"_s)}, 0, 1},
        {"leading carriage return", {termObject(u"\rLorvik"_s)}, 0, 1},
        {"empty", {termObject(QString())}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreHarness harness;
        const QByteArray bytes
            = fileWith(c.terms, {QJsonObject{{u"date"_s, u"x"_s}, {u"key"_s, u"old"_s}, {u"reason"_s, u"removed"_s}}});
        put(harness.path(), bytes);
        auto store = harness.make();
        const LearnedTermStore::Snapshot state = store->current();
        EXPECT_EQ(state.status, (Status{Status::Kind::readOnly, u"malformed-entries"_s}));
        EXPECT_EQ(state.terms.size(), c.kept);
        EXPECT_EQ(state.suppressed.size(), 1u);
        EXPECT_EQ(harness.lines,
                  QStringList{logPrefix + u"read-only-malformed-entries refused="_s + QString::number(c.refused)});
        store->commitLearned(u"Vellum"_s, openContext());
        store->clearLearned();
        EXPECT_EQ(contentOf(harness.path()), bytes);
    }
}

TEST(LearnedTermStoreLoad, ValidFilesLoadWithoutRefusal)
{
    QJsonArray terms;
    for (int i = 0; i < 150; ++i)
        terms.append(termObject(u"Edited%1x"_s.arg(i), u"edited"_s));
    for (int i = 0; i < 100; ++i)
        terms.append(termObject(u"Learned%1x"_s.arg(i)));
    terms.append(termObject(u"\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645"_s, u"edited"_s)); // Persian, with ZWNJ
    terms.append(termObject(u"Zoë"_s, u"edited"_s, u"0a6b2c3d-1e2f-4a5b-8c9d-0e1f2a3b4c5d"_s)); // lower-case id
    StoreHarness harness;
    put(harness.path(), fileWith(terms));
    auto store = harness.make();
    EXPECT_EQ(store->current().status, (Status{Status::Kind::ok, {}}));
    EXPECT_EQ(store->current().terms.size(), 252u);
    EXPECT_EQ(harness.lines, QStringList{logPrefix + u"loaded"_s});
    const LearnedVocabulary vocabulary = store->vocabulary();
    EXPECT_EQ(vocabulary.edited.size(), 152);
    EXPECT_EQ(vocabulary.edited.front(), u"Edited0x"_s);
    EXPECT_EQ(vocabulary.learned.size(), 100);
    EXPECT_EQ(vocabulary.learned.front(), u"Learned0x"_s);
}

TEST(LearnedTermStoreLoad, UnreadableFilesMakeTheStoreReadOnly)
{
    {
        StoreHarness harness;
        QDir().mkpath(harness.path()); // a folder in the file's place
        auto store = harness.make();
        EXPECT_EQ(store->current().status, (Status{Status::Kind::readOnly, u"unreadable"_s}));
        EXPECT_EQ(harness.lines, QStringList{logPrefix + u"read-only-unreadable"_s});
        store->commitLearned(u"Lorvick"_s, openContext());
        EXPECT_TRUE(QFileInfo(harness.path()).isDir());
    }
    {
        StoreHarness harness;
        put(harness.path(), QByteArray(4000001, ' '));
        auto store = harness.make();
        EXPECT_EQ(store->current().status, (Status{Status::Kind::readOnly, u"unreadable"_s}));
    }
    {
        StoreHarness harness;
        MemoryFiles files;
        files.readError = EIO;
        auto store = harness.make(files.fileSystem());
        EXPECT_TRUE(store->isReadOnly());
        EXPECT_EQ(outcomeOf<LearnedTermStore::CommitOutcome>([&](auto done) {
                      store->commitLearned(u"Lorvick"_s, openContext(), done);
                  }).kind,
                  LearnedTermStore::CommitOutcome::Kind::readOnly);
        EXPECT_EQ(files.writes, 0);
    }
}

TEST(LearnedTermStoreLoad, FailedRecoveryLeavesTheFileInPlace)
{
    StoreHarness harness;
    MemoryFiles files;
    files.files.insert(harness.path(), "{ broken");
    files.renameFails = true;
    auto store = harness.make(files.fileSystem());
    EXPECT_EQ(store->current().status, (Status{Status::Kind::readOnly, u"recovery-failed"_s}));
    EXPECT_EQ(harness.lines, QStringList{logPrefix + u"read-only-recovery-failed"_s});
    EXPECT_EQ(files.files.value(harness.path()), QByteArray("{ broken"));
    EXPECT_EQ(files.files.size(), 1);
}

TEST(LearnedTermStoreLoad, EncodingIsStableAndRoundTrips)
{
    StoreHarness harness;
    auto store = harness.make();
    store->commitLearned(u"Lorvick"_s, openContext());
    store->commitLearned(u"Vélour"_s, openContext());
    store->commitLearned(u"kubectl"_s, openContext());
    const auto id = store->current().terms.front().id;
    store->remove(id, LearnedTermStore::SuppressionReason::removed);
    const LearnedTermStore::Snapshot state = store->current();
    EXPECT_EQ(LearnedTermStore::encode(state), LearnedTermStore::encode(state));
    EXPECT_EQ(LearnedTermStore::encode(state), contentOf(harness.path()));

    StoreHarness reread;
    auto again = LearnedTermStore::make(harness.path(), reread.options());
    EXPECT_EQ(again->current().terms, state.terms);
    EXPECT_EQ(again->current().suppressed, state.suppressed);
    const QByteArray bytes = contentOf(harness.path());
    EXPECT_LT(bytes.indexOf("\"schema\""), bytes.indexOf("\"suppressed\""));
    EXPECT_LT(bytes.indexOf("\"suppressed\""), bytes.indexOf("\"terms\""));
    EXPECT_TRUE(bytes.contains(id.toString(QUuid::WithoutBraces).toUpper().toUtf8()) == false);
    EXPECT_TRUE(bytes.contains(state.terms.front().id.toString(QUuid::WithoutBraces).toUpper().toUtf8()));
}
