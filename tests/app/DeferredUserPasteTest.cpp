// The user's paste chord pressed while a dictated text is still on the
// clipboard: held until the user's clipboard is back, then replayed into the
// same field, or dropped when the moment has passed.
#include "app/DeferredUserPaste.h"
#include "insertion/ClipboardPaste.h"
#include "insertion/InsertionFixture.h"
#include "insertion/PasteSettle.h"

#include <QUuid>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

struct DeferredUserPasteTest : InsertionFixture {
    std::vector<DeferredUserPaste::Work> queued;
    DeferredUserPaste paste{platform, [this](DeferredUserPaste::Work work) { queued.push_back(std::move(work)); }};
    AccessibilityElement field = frontField(QStringLiteral("hello"), {5, 0}, QStringLiteral("AXTextField"));

    void runQueued()
    {
        while (!queued.empty()) {
            auto work = std::move(queued.front());
            queued.erase(queued.begin());
            work();
        }
    }

    // Our dictated text is on the clipboard and the user's comes back later.
    void dictationPasted()
    {
        TextInserter::ClipboardRestorations::Restoration restoration;
        restoration.id = QUuid::createUuid();
        restoration.change = pasteboard.changeCount();
        restoration.willRestore = true;
        TextInserter::ClipboardRestorations::shared().setPending(pasteboard.name(), restoration);
    }

    // The restore writes the user's clipboard back and tells who waits for it.
    void userClipboardRestored()
    {
        auto& restorations = TextInserter::ClipboardRestorations::shared();
        const auto pending = restorations.pending(pasteboard.name());
        ASSERT_TRUE(pending && pending->afterRestore);
        restorations.removePending(pasteboard.name());
        ++pasteboard.count;
        pending->afterRestore(pasteboard.changeCount());
    }
};

}

TEST_F(DeferredUserPasteTest, WithNothingOfOursOnTheClipboardThePasteGoesThrough)
{
    EXPECT_FALSE(paste.defer());
    EXPECT_FALSE(paste.isHolding());
}

TEST_F(DeferredUserPasteTest, AHeldPasteIsReplayedIntoTheSameFieldOnceTheClipboardIsBack)
{
    dictationPasted();
    ASSERT_TRUE(paste.defer());
    runQueued(); // the field is read after the key handler answered
    EXPECT_TRUE(keyboard.posted.isEmpty()) << "held while our text is on the clipboard";

    userClipboardRestored();
    runQueued();
    EXPECT_EQ(keyboard.posted, (QList<std::optional<qint32>>{pid}));
    EXPECT_FALSE(paste.isHolding());
    EXPECT_TRUE(PasteSettle::shared().userPastePending(pasteboard.name(), clock.uptime()))
        << "the replay is a paste the next insertion waits for";
}

TEST_F(DeferredUserPasteTest, AHeldPasteIsDroppedWhenTheMomentHasPassed)
{
    const struct {
        const char* name;
        std::function<void(DeferredUserPasteTest&)> meanwhile;
    } cases[] = {
        {"cancelled (sleep, another application)", [](DeferredUserPasteTest& t) { t.paste.cancel(); }},
        {"the clipboard written again", [](DeferredUserPasteTest& t) { ++t.pasteboard.count; }},
        {"another application in front",
         [](DeferredUserPasteTest& t) { t.workspace.setFrontmost(t.notes(200, QStringLiteral("com.example.other"))); }},
        {"the focus in another field",
         [](DeferredUserPasteTest& t) {
             const auto other
                 = t.ax.addTextField(pid, QStringLiteral("other"), QStringLiteral("AXTextField"), QString(), {0, 0});
             t.ax.set(*t.ax.applicationElement(pid), AccessibilityNames::focusedUIElement, other);
         }},
        {"a password field",
         [](DeferredUserPasteTest& t) {
             t.ax.set(t.field, AccessibilityNames::role, AccessibilityNames::secureTextField.toString());
         }},
    };
    for (const auto& c : cases) {
        DeferredUserPasteTest& t = *this;
        t.keyboard.posted.clear();
        t.workspace.setFrontmost(t.notes());
        t.ax.set(*t.ax.applicationElement(pid), AccessibilityNames::focusedUIElement, t.field);
        t.ax.set(t.field, AccessibilityNames::role, QStringLiteral("AXTextField"));
        t.dictationPasted();
        ASSERT_TRUE(t.paste.defer()) << c.name;
        t.runQueued();
        const qint64 restoredBy = t.pasteboard.count + 1;
        auto& restorations = TextInserter::ClipboardRestorations::shared();
        const auto pending = restorations.pending(t.pasteboard.name());
        ASSERT_TRUE(pending && pending->afterRestore) << c.name;
        restorations.removePending(t.pasteboard.name());
        t.pasteboard.count = restoredBy;
        c.meanwhile(t);
        pending->afterRestore(restoredBy);
        t.runQueued();
        EXPECT_TRUE(t.keyboard.posted.isEmpty()) << c.name;
        EXPECT_FALSE(t.paste.isHolding()) << c.name;
    }
}
