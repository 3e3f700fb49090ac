#pragma once
// The process-wide store of past dictations: a list of items, oldest first,
// at most 500, kept in memory on the main thread and mirrored to
// "history.json" in the application's data folder.
//
// Every change queues a write of the whole list on the store's own serial
// queue, so the main thread never waits for the disk and the file always
// ends in the state of the latest change. A file that cannot be read at
// start is never overwritten: the first write moves it aside under a unique
// name, and when that fails every write is refused and the file kept.
#include "history/HistoryFile.h"
#include "history/HistoryItem.h"

#include "core/shared/LifetimeGuard.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class SerialQueue;

class History final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<HistoryItem> items READ items NOTIFY itemsChanged)
    Q_PROPERTY(QString persistenceError READ persistenceError NOTIFY persistenceErrorChanged)

public:
    static constexpr qsizetype maxItems = 500;
    static const QString malformedPrefix; // "history.malformed-"
    static const QString unreadableMessage;
    static const QString recoveredMessage;

    // The UI-test storage root in a UI-test run, otherwise the support folder
    // "Vorlentic". It is the folder the key store lives in, so one rule names
    // it (Keychain::directory, cached there and reset with it). The other
    // stores keep their files here too.
    static QString directory();
    // directory() + "/history.json".
    static QString filePath();

    // The store of filePath(), made on first use on the main thread; its
    // queue finishes its writes when the application ends.
    static History& shared();
    static void resetForTests();

    using Stamp = std::function<QString()>;
    // Loads the file synchronously; loading never writes, renames or
    // creates anything.
    explicit History(const QString& storagePath,
                     HistoryFile::RenameExclusive renameExclusive = &HistoryFile::renameExclusive,
                     Stamp stamp = &HistoryFile::stamp, QObject* parent = nullptr);
    ~History() override;

    // Main thread only, like everything but flush().
    const QList<HistoryItem>& items() const { return m_items; }
    // The problem with the file as the user reads it; empty when none.
    const QString& persistenceError() const { return m_persistenceError; }
    // The file existed at start but could not be read.
    bool loadFailed() const { return m_loadFailed; }
    const QString& storagePath() const { return m_storagePath; }
    std::optional<HistoryItem> last() const;

    // Adds the item at the end, drops the oldest beyond maxItems, saves.
    void append(const HistoryItem& item);
    // Empties the list and saves an empty array.
    void clear();

    struct Removed {
        HistoryItem item;
        qsizetype index = 0;
    };
    // Removes the newest item with that id and saves; nothing (and no save)
    // when no item has it.
    std::optional<Removed> remove(const QString& id);
    // Undoes remove(): puts the item back at the index (clamped to the list),
    // drops the oldest beyond maxItems, saves. Does nothing when an item with
    // its id is present.
    void restore(const HistoryItem& item, qsizetype index);

    // Blocks until every write queued so far has finished. The resulting
    // persistenceError arrives later on the main queue.
    void flush();

signals:
    void itemsChanged();
    void persistenceErrorChanged();

private:
    struct Persistence;

    void changed();
    void persist();
    void setPersistenceError(const QString& error);

    QString m_storagePath;
    QList<HistoryItem> m_items;
    QString m_persistenceError;
    bool m_loadFailed = false;
    // Written only on the queue once made.
    std::shared_ptr<Persistence> m_persistence;
    std::unique_ptr<SerialQueue> m_queue;
    LifetimeGuard m_lifetime;
};
