#include "history/History.h"
#include "HistoryTestItems.h"
#include "history/HistoryFile.h"
#include "support/ChildEnvironment.h"
#include "support/ChildRoutine.h"
#include "support/EventLoopPump.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QList<HistoryItem> numberedItems(int count, int first = 0)
{
    QList<HistoryItem> items;
    for (int n = first; n < first + count; ++n)
        items.append(historyItem(QString::number(n)));
    return items;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<HistoryItem> itemsOnDisk(const QString& path)
{
    return HistoryFile::decode(fileBytes(path)).value_or(QList<HistoryItem>{});
}

QStringList ids(const QList<HistoryItem>& items)
{
    QStringList result;
    for (const HistoryItem& item : items)
        result.append(item.id);
    return result;
}

QStringList movedAsideCopies(const QString& folder)
{
    return QDir(folder).entryList({u"history.malformed-*"_s}, QDir::Files | QDir::System);
}

mode_t permissions(const QString& path)
{
    struct stat status { };
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 0777;
}

bool waitForError(const History& history, const QString& error)
{
    return pumpUntil([&] { return history.persistenceError() == error; });
}

}

TEST(HistoryTest, MissingFileStartsEmptyAndTheFirstAppendMakesAPrivateFile)
{
    QTemporaryDir root;
    const QString folder = root.filePath(u"support/Vorlentic"_s);
    const QString path = folder + u"/history.json"_s;
    History history(path);
    EXPECT_TRUE(history.items().isEmpty());
    EXPECT_FALSE(history.loadFailed());
    EXPECT_EQ(history.persistenceError(), QString());

    history.append(historyItem(u"A"_s));
    history.flush();
    EXPECT_EQ(permissions(folder), 0700u);
    EXPECT_EQ(permissions(path), 0600u);
    EXPECT_EQ(itemsOnDisk(path), history.items());
    EXPECT_TRUE(movedAsideCopies(folder).isEmpty());
    EXPECT_TRUE(drainMainQueue());
    EXPECT_EQ(history.persistenceError(), QString());
}

TEST(HistoryTest, KeepsTheNewest500ItemsWhenLoadingAndAppending)
{
    QTemporaryDir root;
    const QString path = writeTestFile(root, u"history.json"_s, HistoryFile::encode(numberedItems(600)));
    History history(path);
    ASSERT_EQ(history.items().size(), 500);
    EXPECT_EQ(history.items().first().id, u"100"_s);
    EXPECT_EQ(history.items().last().id, u"599"_s);

    history.append(historyItem(u"new"_s));
    ASSERT_EQ(history.items().size(), 500);
    EXPECT_EQ(history.items().first().id, u"101"_s);
    EXPECT_EQ(history.last()->id, u"new"_s);
    history.remove(u"300"_s);
    EXPECT_EQ(history.items().size(), 499);
    history.flush();
    EXPECT_EQ(itemsOnDisk(path), history.items());
}

TEST(HistoryTest, OlderNumericDatesAreReadAndRewrittenAsInternetDates)
{
    QTemporaryDir root;
    // 781,099,200 s after 2001-01-01 is 2025-10-02T12:00:00Z.
    const QString path = writeTestFile(root, u"history.json"_s,
                                       R"([{"id":"A","date":781099200,"raw":"r","text":"t","mode":"clean",)"
                                       R"("engine":"e","app":null,"seconds":1.5,"latencyMs":12,"extra":true}])");
    History history(path);
    ASSERT_EQ(history.items().size(), 1);
    EXPECT_EQ(history.items().first().date, QDateTime(QDate(2025, 10, 2), QTime(12, 0), Qt::UTC));
    EXPECT_FALSE(history.items().first().app.has_value());

    history.append(historyItem(u"B"_s));
    history.flush();
    const QJsonArray stored = QJsonDocument::fromJson(fileBytes(path)).array();
    EXPECT_EQ(stored.at(0)[u"date"_s].toString(), u"2025-10-02T12:00:00Z"_s);
    EXPECT_FALSE(stored.at(0).toObject().contains(u"app"_s));
}

TEST(HistoryTest, AnUnreadableFileIsKeptAndMovedAsideByTheFirstWrite)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        mode_t mode = 0600;
    };
    const QList<Case> cases{
        {"item without text",
         R"([{"id":"A","date":"2025-10-02T12:00:00Z","raw":"r","mode":"clean",)"
         R"("engine":"e","seconds":1,"latencyMs":1}])"},
        {"not JSON", "this is not json"},
        {"dates of both forms",
         R"([{"id":"A","date":"2025-10-02T12:00:00Z","raw":"r","text":"t","mode":"m",)"
         R"("engine":"e","seconds":1,"latencyMs":1},{"id":"B","date":5,"raw":"r","text":"t",)"
         R"("mode":"m","engine":"e","seconds":1,"latencyMs":1}])"},
        {"fractional latency",
         R"([{"id":"A","date":"2025-10-02T12:00:00Z","raw":"r","text":"t","mode":"m",)"
         R"("engine":"e","seconds":1,"latencyMs":1.5}])"},
        {"no read permission", HistoryFile::encode(numberedItems(2)), 0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mode == 0000 && ::geteuid() == 0)
            continue; // permissions do not stop the superuser
        QTemporaryDir root;
        const QString path = writeTestFile(root, u"history.json"_s, c.bytes);
        ::chmod(QFile::encodeName(path).constData(), c.mode);
        History history(path);
        EXPECT_TRUE(history.items().isEmpty());
        EXPECT_TRUE(history.loadFailed());
        EXPECT_EQ(history.persistenceError(), History::unreadableMessage);
        ::chmod(QFile::encodeName(path).constData(), 0600);
        EXPECT_EQ(fileBytes(path), c.bytes) << "loading touched the file";

        history.append(historyItem(u"first"_s));
        history.flush();
        const QStringList copies = movedAsideCopies(root.path());
        ASSERT_EQ(copies.size(), 1);
        EXPECT_TRUE(QRegularExpression(u"^history\\.malformed-\\d{8}T\\d{6}Z-[0-9a-f]{4}\\.json$"_s)
                        .match(copies.first())
                        .hasMatch())
            << copies.first().toStdString();
        EXPECT_EQ(fileBytes(root.filePath(copies.first())), c.bytes);
        EXPECT_EQ(ids(itemsOnDisk(path)), QStringList{u"first"_s});
        EXPECT_TRUE(waitForError(history, History::recoveredMessage));

        history.append(historyItem(u"second"_s));
        history.flush();
        EXPECT_EQ(movedAsideCopies(root.path()).size(), 1);
        EXPECT_TRUE(drainMainQueue());
        EXPECT_EQ(history.persistenceError(), History::recoveredMessage);
    }
}

TEST(HistoryTest, WhenTheFileCannotBeMovedAsideEveryWriteIsRefusedAndTheFileKept)
{
    QTemporaryDir root;
    const QByteArray bad = "[{]";
    const QString path = writeTestFile(root, u"history.json"_s, bad);
    int attempts = 0;
    QStringList stamps;
    History history(
        path,
        [&](const QString&, const QString&) {
            ++attempts;
            return false;
        },
        [&] {
            stamps.append(u"20261015T120000Z"_s);
            return stamps.last();
        });
    history.append(historyItem(u"A"_s));
    history.flush();
    EXPECT_EQ(attempts, 8);
    EXPECT_EQ(stamps.size(), 1) << "one stamp per write";
    history.append(historyItem(u"B"_s));
    history.flush();
    EXPECT_EQ(attempts, 16);
    EXPECT_EQ(fileBytes(path), bad);
    EXPECT_EQ(ids(history.items()), (QStringList{u"A"_s, u"B"_s}));
    EXPECT_TRUE(drainMainQueue());
    EXPECT_EQ(history.persistenceError(), History::unreadableMessage);
}

TEST(HistoryTest, AFailedWriteIsShownAndTheListKeepsTheChange)
{
    QTemporaryDir root;
    History history(root.filePath(u"folder/history.json"_s));
    // After a clean start, the folder the file should live in becomes a
    // regular file.
    writeTestFile(root, u"folder"_s, "x");
    history.append(historyItem(u"A"_s));
    history.flush();
    ASSERT_TRUE(pumpUntil([&] { return !history.persistenceError().isEmpty(); }));
    EXPECT_TRUE(history.persistenceError().startsWith(u"History could not be saved: "_s))
        << history.persistenceError().toStdString();
    EXPECT_EQ(history.items().size(), 1);
}

TEST(HistoryTest, RemoveTakesTheNewestOfAnIdAndRestorePutsItBack)
{
    QTemporaryDir root;
    const QString path = root.filePath(u"history.json"_s);
    History history(path);
    for (const char* id : {"a", "b", "a", "c"})
        history.append(historyItem(QString::fromLatin1(id), QString::fromLatin1(id) + u" text"_s));

    const auto removed = history.remove(u"a"_s);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->index, 2);
    EXPECT_EQ(ids(history.items()), (QStringList{u"a"_s, u"b"_s, u"c"_s}));

    history.restore(removed->item, 99); // "a" is still present: nothing happens
    EXPECT_EQ(history.items().size(), 3);
    const auto b = history.remove(u"b"_s);
    history.restore(b->item, b->index);
    EXPECT_EQ(ids(history.items()), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    const auto c = history.remove(u"c"_s);
    history.restore(c->item, 42); // past the end appends
    EXPECT_EQ(ids(history.items()), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    history.flush();
    EXPECT_EQ(itemsOnDisk(path), history.items());

    // An unknown id changes nothing and writes nothing.
    QFile::remove(path);
    EXPECT_FALSE(history.remove(u"zzz"_s));
    history.flush();
    EXPECT_FALSE(QFile::exists(path));
}

TEST(HistoryTest, RestoringTheOldestItemIntoAFullListLeavesItAsItWas)
{
    QTemporaryDir root;
    History history(writeTestFile(root, u"history.json"_s, HistoryFile::encode(numberedItems(500))));
    const auto oldest = history.remove(u"0"_s);
    history.append(historyItem(u"new"_s));
    const QList<HistoryItem> full = history.items();
    history.restore(oldest->item, oldest->index);
    EXPECT_EQ(history.items(), full);
}

TEST(HistoryTest, TheFileEndsInTheStateOfTheLatestChange)
{
    QTemporaryDir root;
    const QString path = root.filePath(u"history.json"_s);
    History history(path);
    for (int n = 0; n < 200; ++n)
        history.append(historyItem(QString::number(n)));
    history.remove(u"5"_s);
    history.clear();
    history.flush();
    EXPECT_EQ(fileBytes(path), "[]");
}

TEST(HistoryTest, TextsSurviveAWriteAndANewStart)
{
    QTemporaryDir root;
    const QString path = root.filePath(u"history.json"_s);
    HistoryItem item = historyItem(u"A"_s, u"Café Olé 👋🏽 東京で会いましょう \"quoted\" / slash\n"_s,
                                   u"translate\u2192ja"_s);
    item.date = QDateTime(QDate(2026, 2, 28), QTime(23, 59, 58), Qt::UTC);
    item.app.reset();
    item.seconds = 12.75;
    {
        History history(path);
        history.append(item);
    } // the store's queue finishes its writes when the store goes
    History reopened(path);
    ASSERT_EQ(reopened.items().size(), 1);
    EXPECT_EQ(reopened.items().first(), item);
}

namespace {

[[maybe_unused]] const bool quitRoutineAdded = ChildRoutine::add(u"history-append-and-quit"_s, [] {
    for (const HistoryItem& item : numberedItems(300))
        History::shared().append(item);
    return 0; // no flush: ending the application must write it all
});

}

TEST(HistoryTest, TheSharedStoreFinishesItsWritesWhenTheApplicationEnds)
{
    QTemporaryDir root;
    QProcessEnvironment environment = childEnvironment();
    environment.insert(u"XDG_DATA_HOME"_s, root.path());
    environment.insert(u"HOME"_s, root.path());
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), ChildRoutine::arguments(u"history-append-and-quit"_s));
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    const QString path = root.filePath(u"Vorlentic/history.json"_s);
    ASSERT_TRUE(QFile::exists(path)) << "no history file under the data folder";
    EXPECT_EQ(ids(itemsOnDisk(path)), ids(numberedItems(300)));
}
