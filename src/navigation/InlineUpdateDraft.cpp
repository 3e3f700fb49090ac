#include "navigation/InlineUpdateDraft.h"

#include "navigation/InlineUpdateDrafts.h"

InlineUpdateDraft::InlineUpdateDraft(InlineUpdateDrafts& drafts)
    : m_drafts(drafts)
{
}

InlineUpdateDraft::InlineUpdateDraft()
    : InlineUpdateDraft(InlineUpdateDrafts::shared())
{
}

InlineUpdateDraft::~InlineUpdateDraft()
{
    m_drafts.setUnsaved(false, m_owner);
}

void InlineUpdateDraft::setUnsaved(bool unsaved)
{
    m_drafts.setUnsaved(unsaved, m_owner);
}
