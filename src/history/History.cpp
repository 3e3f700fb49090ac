#include "history/History.h"

#include "core/error/FileError.h"
#include "core/io/AtomicFile.h"
#include "core/log/Log.h"
#include "core/queue/MainQueue.h"
#include "core/queue/SerialQueue.h"
#include "core/shared/SharedSlot.h"
#include "product/Keychain.h"

#include <QFileInfo>
#include <atomic>

using namespace Qt::StringLiterals;

const QString History::malformedPrefix = u"history.malformed-"_s;
const QString History::unreadableMessage = u"Saved history could not be read. The existing file has been kept."_s;
const QString History::recoveredMessage
    = u"Saved history could not be read. A copy was kept and history started again."_s;

// What the queued writes share; touched only on the store's queue.
struct History::Persistence {
    QString path;
    HistoryFile::RenameExclusive renameExclusive;
    Stamp stamp;
    // The unreadable file must be moved aside before the next write.
    bool awaitingMoveAside = false;
    // An unreadable file was moved aside in this process.
    bool keptCopy = false;
    // The number of the newest write queued (any thread may read it).
    std::atomic<quint64> newestWrite = 0;
};

namespace {

SharedSlot<History>& sharedSlot()
{
    static SharedSlot<History> slot;
    return slot;
}

// One write of a whole snapshot, on the store's queue. Returns the
// persistence error the user should see afterwards (empty: none).
QString writeSnapshot(auto& persistence, const QList<HistoryItem>& snapshot)
{
    if (persistence.awaitingMoveAside) {
        switch (HistoryFile::moveAside(persistence.path, History::malformedPrefix, persistence.stamp(),
                                       persistence.renameExclusive)) {
        case HistoryFile::MoveAside::moved:
            persistence.awaitingMoveAside = false;
            persistence.keptCopy = true;
            Log::info(u"History: unreadable file moved aside"_s);
            break;
        case HistoryFile::MoveAside::nothingToMove:
            persistence.awaitingMoveAside = false;
            break;
        case HistoryFile::MoveAside::failed:
            Log::error(u"History write refused: the unreadable file could not be moved aside"_s);
            return History::unreadableMessage;
        }
    }
    try {
        AtomicFile::ensureDirectory(QFileInfo(persistence.path).absolutePath(), 0700);
        AtomicFile::write(persistence.path, HistoryFile::encode(snapshot), 0600);
    } catch (const FileError& error) {
        Log::error(u"History write failed: "_s + error.description());
        return u"History could not be saved: "_s + error.userText();
    }
    return persistence.keptCopy ? History::recoveredMessage : QString();
}

}

QString History::directory()
{
    return Keychain::directory();
}

QString History::filePath()
{
    return directory() + u"/history.json"_s;
}

History& History::shared()
{
    SharedInstances::registerReset(&History::resetForTests);
    return sharedSlot().get([] {
        auto instance = std::make_unique<History>(filePath());
        SharedInstances::endWithApplication(&History::resetForTests);
        return instance;
    });
}

void History::resetForTests()
{
    const auto instance = sharedSlot().take();
}

History::History(const QString& storagePath, HistoryFile::RenameExclusive renameExclusive, Stamp stamp, QObject* parent)
    : QObject(parent)
    , m_storagePath(storagePath)
    , m_persistence(std::make_shared<Persistence>())
    , m_queue(std::make_unique<SerialQueue>(u"com.vek.vorlentic.history"_s))
{
    m_persistence->path = storagePath;
    m_persistence->renameExclusive = std::move(renameExclusive);
    m_persistence->stamp = std::move(stamp);
    std::optional<QList<HistoryItem>> loaded;
    try {
        const std::optional<QByteArray> bytes = AtomicFile::read(storagePath, HistoryFile::largestFile);
        if (!bytes)
            return; // no file yet: an empty history, nothing to keep
        loaded = HistoryFile::decode(*bytes);
    } catch (const FileError&) {
        // Exists but cannot be read (no permission, a link, too large).
    }
    if (!loaded) {
        m_persistenceError = unreadableMessage;
        m_loadFailed = true;
        m_persistence->awaitingMoveAside = true;
        return;
    }
    if (loaded->size() > maxItems)
        loaded->remove(0, loaded->size() - maxItems);
    m_items = std::move(*loaded);
}

History::~History() = default;

std::optional<HistoryItem> History::last() const
{
    if (m_items.isEmpty())
        return std::nullopt;
    return m_items.last();
}

void History::append(const HistoryItem& item)
{
    m_items.append(item);
    changed();
}

void History::clear()
{
    m_items.clear();
    changed();
}

std::optional<History::Removed> History::remove(const QString& id)
{
    for (qsizetype index = m_items.size() - 1; index >= 0; --index) {
        if (m_items.at(index).id != id)
            continue;
        Removed removed{m_items.takeAt(index), index};
        changed();
        return removed;
    }
    return std::nullopt;
}

void History::restore(const HistoryItem& item, qsizetype index)
{
    const bool present
        = std::any_of(m_items.cbegin(), m_items.cend(), [&](const HistoryItem& held) { return held.id == item.id; });
    if (present)
        return;
    m_items.insert(std::clamp<qsizetype>(index, 0, m_items.size()), item);
    changed();
}

void History::flush()
{
    m_queue->sync([] {});
}

void History::changed()
{
    if (m_items.size() > maxItems)
        m_items.remove(0, m_items.size() - maxItems);
    emit itemsChanged();
    persist();
}

void History::persist()
{
    // Each write carries the whole list as it is now, so a write queued
    // earlier can never undo a later change, and one that a newer write
    // follows has nothing to add: it is skipped (a burst of changes costs
    // one write).
    const quint64 number = ++m_persistence->newestWrite;
    m_queue->async(
        [persistence = m_persistence, snapshot = m_items, lifetime = m_lifetime.watch(), self = this, number] {
            if (number != persistence->newestWrite.load())
                return;
            QString error = writeSnapshot(*persistence, snapshot);
            MainQueue::async([lifetime, self, error = std::move(error)] {
                if (lifetime.alive())
                    self->setPersistenceError(error);
            });
        });
}

void History::setPersistenceError(const QString& error)
{
    if (error == m_persistenceError)
        return;
    m_persistenceError = error;
    emit persistenceErrorChanged();
}
