#pragma once
// The editors that hold an unsaved inline edit, so that an update never
// restarts the application over text the user has not saved. didChange is
// emitted only when the registry passes from no unsaved edit to at least one
// and back, on the thread that changed it, after the lock is released.
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QUuid>

class InlineUpdateDrafts final : public QObject {
    Q_OBJECT
public:
    explicit InlineUpdateDrafts(QObject* parent = nullptr);

    static InlineUpdateDrafts& shared();

    // Safe from any thread.
    bool hasUnsavedChanges() const;
    // For the registry's handles.
    void setUnsaved(bool unsaved, const QUuid& owner);

signals:
    void didChange();

private:
    mutable QMutex m_lock;
    QSet<QUuid> m_owners;
};
