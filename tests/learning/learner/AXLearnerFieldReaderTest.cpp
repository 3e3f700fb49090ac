// The live learner reader over an in-memory accessibility tree.
#include "learning/learner/AXLearnerFieldReader.h"
#include "platform/AccessibilityNames.h"
#include "platform/fake/FakeAccessibility.h"
#include "platform/fake/FakeWorkspace.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
namespace N = AccessibilityNames;

namespace {
constexpr qint32 pid = 12;

struct LearnerReaderTest : ::testing::Test {
    FakeAccessibility ax;
    FakeWorkspace workspace;
    AccessibilityElement app = ax.addApplication(pid);
    AccessibilityElement window = ax.addElement(pid, u"window"_s);
    AccessibilityElement field = ax.addTextField(pid, u"field"_s, u"AXTextArea"_s, u"Meet Lorvik at noon"_s, {19, 0});

    int fields = 0;

    // A fresh focused field each time, so that cases in one test do not meet.
    void SetUp() override
    {
        field = ax.addTextField(pid, u"field"_s + QString::number(++fields), u"AXTextArea"_s, u"Meet Lorvik at noon"_s,
                                {19, 0});
        workspace.setFrontmost(RunningApplication{pid, u"org.example.editor"_s, {}, {}, {}});
        ax.set(app, N::focusedWindow, window);
        ax.set(app, N::focusedUIElement, field.separateHandle());
        ax.set(field, N::boundsForRange, QRect(10, 100, 50, 20));
    }

    std::unique_ptr<AXLearnerFieldReader> reader(std::optional<QString> role = u"AXTextArea"_s)
    {
        InsertionReceipt receipt{InsertionReceipt::Method::accessibility,
                                 pid,
                                 std::nullopt,
                                 field,
                                 role,
                                 std::nullopt,
                                 window,
                                 {0, 0},
                                 0,
                                 u"Meet Lorvik at noon"_s,
                                 0,
                                 {}};
        return std::make_unique<AXLearnerFieldReader>(receipt, &ax, &workspace);
    }
};
}

TEST_F(LearnerReaderTest, ReadsOnlyAfterTheFocusCheckAndInsideTheAllowedRange)
{
    auto r = reader();
    EXPECT_EQ(r->count(), std::nullopt);
    EXPECT_EQ(r->selection(), std::nullopt);
    r->setAllowedRange([] { return TextRange{5, 6}; });
    EXPECT_EQ(r->string({5, 6}), std::nullopt);

    ASSERT_EQ(r->sameField(), LearnerFieldCheck::same());
    EXPECT_EQ(field.messagingTimeout(), AccessibilityElement::defaultMessagingTimeout);
    EXPECT_EQ(r->count(), 19);
    EXPECT_EQ(r->selection(), (TextRange{19, 0}));
    EXPECT_EQ(r->string({5, 6}), u"Lorvik"_s);
    EXPECT_EQ(r->bounds({5, 6}), QRect(10, 100, 50, 20));
    for (const TextRange range : {TextRange{5, 0}, TextRange{-1, 3}, TextRange{5, 7}, TextRange{4, 2}}) {
        EXPECT_EQ(r->string(range), std::nullopt) << range.location << "+" << range.length;
        EXPECT_EQ(r->bounds(range), std::nullopt);
    }
    r->setAllowedRange({});
    EXPECT_EQ(r->string({5, 6}), std::nullopt);
}

TEST_F(LearnerReaderTest, ChangedFieldsNameWhy)
{
    struct Case {
        std::function<void(LearnerReaderTest&)> change;
        std::optional<QString> role;
        QString reason;
    };
    const Case cases[] = {
        {[](LearnerReaderTest& t) {
             t.workspace.setFrontmost(RunningApplication{99, {}, {}, {}, {}});
         },
         u"AXTextArea"_s, u"app"_s},
        {[](LearnerReaderTest& t) { t.ax.set(t.app, N::focusedUIElement, t.ax.addElement(pid, u"other"_s)); },
         u"AXTextArea"_s, u"focus"_s},
        {[](LearnerReaderTest& t) { t.ax.set(t.app, N::focusedUIElement, t.field); }, u"AXTextArea"_s, u"read-error"_s},
        {[](LearnerReaderTest& t) { t.ax.set(t.app, N::focusedWindow, t.ax.addElement(pid, u"w2"_s)); },
         u"AXTextArea"_s, u"window"_s},
        {[](LearnerReaderTest& t) { t.ax.set(t.field, N::subrole, u"AXSecureTextField"_s); }, u"AXTextArea"_s,
         u"secure"_s},
        {[](LearnerReaderTest&) {}, std::nullopt, u"role"_s},
        {[](LearnerReaderTest& t) { t.ax.destroy(t.field); }, u"AXTextArea"_s, u"destroyed"_s},
    };
    for (const Case& c : cases) {
        SetUp();
        auto r = reader(c.role);
        if (c.reason == u"destroyed"_s) {
            ASSERT_EQ(r->sameField(), LearnerFieldCheck::same());
        }
        c.change(*this);
        EXPECT_EQ(r->sameField(), LearnerFieldCheck::changed(c.reason)) << c.reason.toStdString();
    }
}
