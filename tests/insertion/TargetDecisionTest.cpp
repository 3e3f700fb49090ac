#include "insertion/TargetDecision.h"
#include "platform/AccessibilityNames.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using namespace TextInserter;

namespace {
AccessibilityElement el(const QString& path)
{
    return AccessibilityElement(u"app"_s, path);
}

InsertionTarget field(qint32 pid, const QString& path, const QString& bundle = u"com.example.chat"_s)
{
    InsertionTarget t;
    t.processIdentifier = pid;
    t.bundleID = bundle;
    t.element = el(path);
    t.role = u"AXTextArea"_s;
    t.window = el(u"/window"_s);
    t.windowTitle = u"Conversation"_s;
    t.windowContextComplete = true;
    return t;
}

struct Calls {
    int destroyed = 0, editable = 0, window = 0;
};
}

TEST(TargetDecision, DecisionTable)
{
    const InsertionTarget original = field(7, u"/composer"_s);
    InsertionTarget recreated = field(7, u"/composer2"_s);

    struct Case {
        const char* name;
        std::function<void(InsertionTarget& o, InsertionTarget& c, InsertionTarget& w)> change;
        bool destroyed;
        bool editable;
        InsertionDecision expected;
    };
    using D = InsertionDecision;
    using M = TargetMismatch;
    const Case cases[] = {
        {"recreated in same window", [](auto&, auto&, auto&) {}, true, true, D::insertRecreatedField()},
        {"same field", [](auto&, auto& c, auto&) { c.element = el(u"/composer"_s); }, true, true, D::insert()},
        {"no original app", [](auto& o, auto&, auto&) { o.processIdentifier.reset(); }, true, true,
         D::withhold(M::originalAppUnavailable)},
        {"other app", [](auto&, auto& c, auto&) { c.processIdentifier = 8; }, true, true, D::waitForOriginalApp()},
        {"no original field", [](auto& o, auto&, auto&) { o.element.reset(); }, true, true,
         D::withhold(M::originalFieldUnavailable)},
        {"unreadable current", [](auto&, auto& c, auto&) { c.element.reset(); }, true, true,
         D::withhold(M::currentFieldUnavailable)},
        {"web-area placeholder at key-down", [](auto& o, auto&, auto&) { o.role = u"AXWebArea"_s; }, true, true,
         D::withhold(M::originalFieldUnavailable)},
        {"user acted", [](auto& o, auto&, auto&) { o.userActedSinceCapture = true; }, true, true,
         D::withhold(M::fieldChanged)},
        {"original still exists", [](auto&, auto&, auto&) {}, false, true, D::withhold(M::fieldChanged)},
        {"other role", [](auto&, auto& c, auto&) { c.role = u"AXTextField"_s; }, true, true,
         D::withhold(M::fieldRecreatedUnverified)},
        {"subrole appears", [](auto&, auto& c, auto&) { c.subrole = u"AXContentEditable"_s; }, true, true,
         D::withhold(M::fieldRecreatedUnverified)},
        {"not editable", [](auto&, auto&, auto&) {}, true, false, D::withhold(M::fieldRecreatedUnverified)},
        {"incomplete context now", [](auto&, auto&, auto& w) { w.windowContextComplete = false; }, true, true,
         D::withhold(M::fieldRecreatedUnverified)},
        {"incomplete context then", [](auto& o, auto&, auto&) { o.windowContextComplete = false; }, true, true,
         D::withhold(M::fieldRecreatedUnverified)},
        {"no window at key-down", [](auto& o, auto&, auto&) { o.window.reset(); }, true, true,
         D::withhold(M::fieldRecreatedUnverified)},
        {"other window", [](auto&, auto&, auto& w) { w.window = el(u"/other"_s); }, true, true,
         D::withhold(M::fieldRecreatedUnverified)},
        {"other title", [](auto&, auto&, auto& w) { w.windowTitle = u"Another conversation"_s; }, true, true,
         D::withhold(M::fieldRecreatedUnverified)},
        {"other page", [](auto&, auto&, auto& w) { w.pageURL = u"https://x/thread/2"_s; }, true, true,
         D::withhold(M::fieldRecreatedUnverified)},
    };
    for (const auto& c : cases) {
        InsertionTarget o = original, cur = recreated, w = recreated;
        c.change(o, cur, w);
        Calls calls;
        const auto decision = decide(
            o, cur,
            [&] {
                ++calls.destroyed;
                return c.destroyed;
            },
            [&] {
                ++calls.editable;
                return c.editable;
            },
            [&] {
                ++calls.window;
                return w;
            });
        EXPECT_EQ(decision, c.expected) << c.name;
        EXPECT_LE(calls.destroyed, 1) << c.name;
        EXPECT_LE(calls.editable, 1) << c.name;
        EXPECT_LE(calls.window, 1) << c.name;
        if (c.expected.kind == InsertionDecision::Kind::insert
            || c.expected.kind == InsertionDecision::Kind::waitForOriginalApp) {
            EXPECT_EQ(calls.destroyed + calls.editable + calls.window, 0) << c.name;
        }
    }
}

TEST(TargetDecision, PlaceholdersAndLaterDelivery)
{
    InsertionTarget t = field(1, u"/f"_s);
    EXPECT_FALSE(isPlaceholder(t));
    EXPECT_TRUE(canDeliverLater(t));
    t.role = u"AXGroup"_s;
    EXPECT_TRUE(isPlaceholder(t));
    t.subrole = u"AXContentEditable"_s;
    EXPECT_FALSE(isPlaceholder(t));
    t.element.reset();
    EXPECT_TRUE(isPlaceholder(t));
    EXPECT_FALSE(canDeliverLater(t));
    InsertionTarget noPid = field(1, u"/f"_s);
    noPid.processIdentifier.reset();
    EXPECT_FALSE(canDeliverLater(noPid));
}

TEST(TargetDecision, WithheldErrorsAndLogLine)
{
    InsertionTarget o = field(1, u"/a"_s, u"com.anthropic.claudefordesktop"_s);
    o.appName = u"Claude"_s;
    o.pageURL = u"https://secret.example"_s;
    InsertionTarget c = field(2, u"/b"_s, u"com.openai.virad"_s);
    EXPECT_EQ(withheldLogLine(u"applicationChanged"_s, o, c),
              u"keeping text for applicationChanged: com.anthropic.claudefordesktop[AXTextArea/-] -> "
              u"com.openai.virad[AXTextArea/-]"_s);
    EXPECT_EQ(withheldError(TargetMismatch::currentFieldUnavailable, o).userText(),
              InsertionError::fieldUnreadableMessage(u"Claude"_s));
    EXPECT_EQ(withheldError(TargetMismatch::originalAppUnavailable, o).kind(), InsertionError::Kind::targetUnknown);
    EXPECT_EQ(withheldError(TargetMismatch::fieldRecreatedUnverified, o).kind(), InsertionError::Kind::targetChanged);
    EXPECT_EQ(fromRaw<TargetMismatch>(u"fieldChanged"), TargetMismatch::fieldChanged);
    EXPECT_EQ(fromRaw<TargetMismatch>(u"FieldChanged"), std::nullopt);
}

TEST(TargetDecision, LightComparisonNeverAcceptsRecreatedField)
{
    const InsertionTarget o = field(1, u"/a"_s);
    EXPECT_EQ(targetMismatch(o, field(1, u"/a"_s)), std::nullopt);
    EXPECT_EQ(targetMismatch(o, field(1, u"/b"_s)), TargetMismatch::fieldChanged);
    EXPECT_EQ(targetMismatch(o, field(2, u"/a"_s)), TargetMismatch::applicationChanged);
    InsertionTarget unreadable = field(1, u"/a"_s);
    unreadable.element.reset();
    EXPECT_EQ(targetMismatch(o, unreadable), TargetMismatch::currentFieldUnavailable);
    EXPECT_TRUE(matchesOriginalTarget(o, field(1, u"/a"_s)));
    EXPECT_FALSE(matchesOriginalTarget(o, field(1, u"/b"_s)));
}

TEST(TargetDecision, RereadOfUnreadableFocus)
{
    struct Case {
        const char* name;
        std::optional<qint32> expected;
        int recoversAfter; // reads until an element shows up; 0 = never
        std::chrono::milliseconds readCost;
        qint32 readPid;
        int reads;
        bool recovered;
    };
    const Case cases[] = {
        {"recovers on second re-read", 1, 2, 0ms, 1, 2, true},
        {"stays unreadable: three re-reads", 1, 0, 0ms, 1, 3, false},
        {"slow reads stop within the budget", 1, 0, 300ms, 1, 2, false},
        {"another application is never re-read", 1, 0, 0ms, 2, 0, false},
        {"no expected process", std::nullopt, 0, 0ms, 1, 0, false},
    };
    for (const auto& c : cases) {
        std::chrono::nanoseconds clock{};
        int reads = 0;
        int sleeps = 0;
        int retried = -1;
        InsertionTarget start;
        start.processIdentifier = c.readPid;
        const auto result = rereadUnreadableFocus(
            start, c.expected, {}, [&] { return clock; },
            [&] {
                ++reads;
                clock += c.readCost;
                InsertionTarget t;
                t.processIdentifier = c.readPid;
                if (c.recoversAfter && reads >= c.recoversAfter)
                    t.element = el(u"/f"_s);
                return t;
            },
            [&](std::chrono::nanoseconds d) {
                ++sleeps;
                clock += d;
            },
            [&](int count, const InsertionTarget&) { retried = count; });
        EXPECT_EQ(reads, c.reads) << c.name;
        EXPECT_EQ(sleeps, c.reads) << c.name;
        EXPECT_EQ(result.element.has_value(), c.recovered) << c.name;
        EXPECT_EQ(retried, c.reads ? c.reads : -1) << c.name;
    }
}
