// Unsaved inline edits: the registry announces only the passage between none
// and some, and a released handle never keeps blocking.
#include "navigation/InlineUpdateDrafts.h"
#include "navigation/InlineUpdateDraft.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(InlineUpdateDraftsTest, AnnouncesOnlyTheChangeBetweenNoneAndSome)
{
    InlineUpdateDrafts drafts;
    QSignalSpy changes(&drafts, &InlineUpdateDrafts::didChange);
    InlineUpdateDraft first(drafts);
    auto second = std::make_unique<InlineUpdateDraft>(drafts);
    EXPECT_FALSE(drafts.hasUnsavedChanges());

    first.setUnsaved(false);
    EXPECT_EQ(changes.count(), 0) << "saving a handle that was never unsaved";
    first.setUnsaved(true);
    first.setUnsaved(true);
    second->setUnsaved(true);
    EXPECT_EQ(changes.count(), 1);
    first.setUnsaved(false);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(drafts.hasUnsavedChanges());

    second.reset();
    EXPECT_EQ(changes.count(), 2) << "releasing the last unsaved handle";
    EXPECT_FALSE(drafts.hasUnsavedChanges());
}
