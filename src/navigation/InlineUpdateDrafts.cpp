#include "navigation/InlineUpdateDrafts.h"

InlineUpdateDrafts::InlineUpdateDrafts(QObject* parent)
    : QObject(parent)
{
}

// Lives for the whole process: handles may outlive any owner object.
InlineUpdateDrafts& InlineUpdateDrafts::shared()
{
    static auto* drafts = new InlineUpdateDrafts;
    return *drafts;
}

bool InlineUpdateDrafts::hasUnsavedChanges() const
{
    QMutexLocker locker(&m_lock);
    return !m_owners.isEmpty();
}

void InlineUpdateDrafts::setUnsaved(bool unsaved, const QUuid& owner)
{
    bool changed = false;
    {
        QMutexLocker locker(&m_lock);
        const bool wasEmpty = m_owners.isEmpty();
        if (unsaved)
            m_owners.insert(owner);
        else
            m_owners.remove(owner);
        changed = wasEmpty != m_owners.isEmpty();
    }
    if (changed)
        emit didChange();
}
