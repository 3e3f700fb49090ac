#pragma once
// Pasting a text: the user's clipboard is saved whole (every type, bounded in
// size and time), the text goes on it for a moment marked as transient, the
// paste chord is posted, and the saved clipboard is put back later unless the
// user or another application has written it since. Overlapping pastes share
// the saved clipboard of the first; a user paste pressed while our text is on
// the clipboard can be held and replayed after the restore.
#include "insertion/PasteOutcome.h"
#include "platform/PasteboardItem.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QUuid>
#include <chrono>
#include <functional>

class Clock;
class Pasteboard;

namespace TextInserter {

inline constexpr qint64 clipboardSnapshotMaximumBytes = 8388608;
// On X11 every type is a round trip to the application that owns the
// clipboard (some 30 ms for the first on an idle desktop), so the snapshot
// gets more time than an in-process clipboard read would need.
inline constexpr std::chrono::milliseconds clipboardSnapshotBudget{250};
inline constexpr std::chrono::milliseconds nativeClipboardRestoreDelay{450};
inline constexpr std::chrono::milliseconds chromiumClipboardRestoreDelay{1500};

std::chrono::milliseconds clipboardRestoreDelay(bool chromiumFamily);

struct PasteOperations {
    // Writes the text as the temporary item; default: writeTransientText.
    std::function<bool(Pasteboard&, const QString&)> writeText;
    std::function<bool()> postPaste;
    // Runs the restore action later.
    std::function<void(std::function<void()>)> scheduleRestore;
    // Told the restore action as soon as it exists (to run it early).
    std::function<void(std::function<void()>)> onRestorationScheduled;
};

// Throws InsertionError::targetChanged when the focus left the target.
PasteOutcome paste(const QString& text, bool restore, const std::function<bool()>& targetIsCurrent,
                   Pasteboard& pasteboard, Clock& clock, PasteOperations operations);

// Every type of every item of the clipboard, or nothing when it is larger
// than clipboardSnapshotMaximumBytes, slower than clipboardSnapshotBudget or
// incomplete (a type without data).
std::optional<QList<PasteboardItem>> snapshotClipboard(Pasteboard& pasteboard, Clock& clock);

// The text plus the empty markers clipboard managers read as "do not record".
bool writeTransientText(Pasteboard& pasteboard, const QString& text);

// The pending restorations and our own clipboard changes, per clipboard.
class ClipboardRestorations {
public:
    struct Restoration {
        QUuid id;
        qint64 change = 0;
        QList<PasteboardItem> snapshot;
        bool willRestore = false;
        std::function<void(qint64)> afterRestore;
    };

    static ClipboardRestorations& shared();
    static void resetForTests();

    bool hasPendingRestoration(const QString& pasteboard);
    // Holds a user paste for the pending restoration; true when held.
    bool deferPaste(Pasteboard& pasteboard, std::function<void(qint64)> afterRestore);
    bool isOwnChange(qint64 change, const QString& pasteboard);
    void noteOwnChange(Pasteboard& pasteboard);

    std::optional<Restoration> pending(const QString& pasteboard);
    void setPending(const QString& pasteboard, Restoration restoration);
    void removePending(const QString& pasteboard);
    std::optional<Restoration> release(const QString& pasteboard, const QUuid& id);

private:
    QMutex m_lock;
    QHash<QString, Restoration> m_pending;
    QHash<QString, QList<qint64>> m_ownChanges;
};

}
