#pragma once
// One editor's handle in InlineUpdateDrafts. It starts saved; releasing it
// withdraws its edit, so an editor that goes away with an unsaved edit never
// blocks updates for good.
#include <QUuid>

class InlineUpdateDrafts;

class InlineUpdateDraft final {
public:
    explicit InlineUpdateDraft(InlineUpdateDrafts& drafts);
    InlineUpdateDraft();
    ~InlineUpdateDraft();
    InlineUpdateDraft(const InlineUpdateDraft&) = delete;
    InlineUpdateDraft& operator=(const InlineUpdateDraft&) = delete;

    void setUnsaved(bool unsaved);
    const QUuid& owner() const { return m_owner; }

private:
    QUuid m_owner = QUuid::createUuid();
    InlineUpdateDrafts& m_drafts;
};
