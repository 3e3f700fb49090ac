#include "insertion/TextInserter.h"
#include "InsertionFixture.h"
#include "insertion/ClipboardPaste.h"
#include "insertion/InsertionError.h"

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using namespace TextInserter;
namespace N = AccessibilityNames;

struct Inserter : InsertionFixture {
    Hooks hooks;
    QList<std::pair<std::chrono::nanoseconds, std::function<void()>>> restores;
    QList<PhaseDelivery> deliveries;
    QList<InsertionReceipt> receipts;
    QList<WatchDelivery> watches;
    int enriched = 0;
    int sleeps = 0;

    Inserter()
    {
        hooks = Hooks::production(platform);
        hooks.scheduleRestore = [this](std::chrono::nanoseconds d, std::function<void()> b) {
            restores.append({d, b});
        };
        hooks.onDelivery = [this](const PhaseDelivery& d) { deliveries.append(d); };
        hooks.deliveryReceipt = [this](const InsertionReceipt& r) { receipts.append(r); };
        hooks.watchDelivery = [this](const WatchDelivery& w) { watches.append(w); };
        hooks.hidCounters = [] { return std::optional(LearnerCounters{}); };
        const auto enrich = hooks.enrich;
        hooks.enrich = [this, enrich](InsertionTarget t) {
            ++enriched;
            return enrich(std::move(t));
        };
        const auto sleep = hooks.sleep;
        hooks.sleep = [this, sleep](std::chrono::nanoseconds d) {
            ++sleeps;
            sleep(d);
        };
    }

    InsertionOptions keyDown(const AccessibilityElement& field, QString bundle = u"com.example.notes"_s)
    {
        InsertionOptions o;
        InsertionTarget t;
        t.processIdentifier = pid;
        t.bundleID = bundle;
        t.appName = u"Notes"_s;
        t.element = field;
        t.role = u"AXTextArea"_s;
        o.expectedTarget = t;
        return o;
    }
    InsertionError failure(const QString& text, const InsertionOptions& o)
    {
        try {
            performInsertion(text, o, hooks);
        } catch (const InsertionError& error) {
            return error;
        }
        ADD_FAILURE() << "no error";
        return InsertionError::noTarget();
    }
};

TEST_F(Inserter, NativeFieldIsWrittenThroughAccessibility)
{
    const auto field = frontField(u"Hello th"_s, {8, 0});
    const QString delivered = performInsertion(u"Here we go"_s, keyDown(field), hooks);
    EXPECT_EQ(delivered, u" here we go"_s);
    EXPECT_EQ(ax.valueOf(field), u"Hello th here we go"_s);
    EXPECT_EQ(deliveries, (QList<PhaseDelivery>{PhaseDelivery::accessibility()}));
    ASSERT_EQ(receipts.size(), 1);
    EXPECT_EQ(receipts[0].ownedRange(), (TextRange{8, 11}));
    EXPECT_EQ(watches.size(), 1);
    EXPECT_TRUE(keyboard.posted.isEmpty());
}

TEST_F(Inserter, PasteOnlyApplicationIsPastedAndItsClipboardRestored)
{
    const auto field = frontField(u""_s, {0, 0});
    workspace.setFrontmost(notes(pid, u"com.anthropic.claudefordesktop"_s));
    pasteboard.copy({{{u"text/plain"_s, "mine"}}});
    auto o = keyDown(field, u"com.anthropic.claudefordesktop"_s);
    EXPECT_EQ(performInsertion(u"Hi"_s, o, hooks), u"Hi"_s);
    EXPECT_EQ(keyboard.posted.size(), 1);
    EXPECT_EQ(enriched, 1);
    ASSERT_EQ(restores.size(), 1);
    EXPECT_EQ(restores[0].first, 450ms);
    EXPECT_EQ(deliveries.value(0), PhaseDelivery::paste());
    EXPECT_EQ(deliveries.value(1),
              PhaseDelivery::pasteObserved(InsertionCaretRecovery::Observation::Outcome::unreadable));
    restores[0].second();
    EXPECT_EQ(pasteboard.items.value(0).value(0).second, QByteArray("mine"));
    EXPECT_EQ(ax.writes(N::selectedText), 0);
}

TEST_F(Inserter, ChromiumTargetsRestoreLater)
{
    auto field = frontField(u""_s, {0, 0});
    InsertionOptions o = keyDown(field);
    o.method = InsertionMethod::paste;
    const auto read = hooks.readTarget;
    hooks.readTarget = [read] {
        auto t = read();
        t.isChromiumFamily = true;
        return t;
    };
    performInsertion(u"Hi"_s, o, hooks);
    ASSERT_EQ(restores.size(), 1);
    EXPECT_EQ(restores[0].first, 1500ms);
}

TEST_F(Inserter, RefusalsBeforeAnythingIsWritten)
{
    struct Case {
        const char* name;
        std::function<void(Inserter&, InsertionOptions&, const AccessibilityElement&)> arrange;
        InsertionError::Kind kind;
        QString userText;
    };
    const Case cases[] = {
        {"another application in front",
         [](Inserter& f, InsertionOptions&, const AccessibilityElement&) {
             f.workspace.setFrontmost(f.notes(7, u"com.openai.virad"_s));
         },
         InsertionError::Kind::applicationChanged,
         InsertionError::switchedApplicationMessage(u"Notes"_s, u"Virad"_s, true)},
        {"no accessibility bus",
         [](Inserter& f, InsertionOptions&, const AccessibilityElement&) { f.ax.available = false; },
         InsertionError::Kind::unavailable, accessibilityUnavailableMessage()},
        {"password field",
         [](Inserter& f, InsertionOptions& o, const AccessibilityElement& field) {
             f.ax.set(field, N::subrole, u"AXSecureTextField"_s);
             o.expectedTarget.reset();
         },
         InsertionError::Kind::unavailable, InsertionError::secureFieldMessage},
        {"another field of the same application",
         [](Inserter& f, InsertionOptions& o, const AccessibilityElement&) {
             o.expectedTarget->element = f.ax.addElement(pid, u"other"_s);
         },
         InsertionError::Kind::targetChanged, InsertionError::fieldChangedMessage},
        {"selection made after key-down",
         [](Inserter& f, InsertionOptions& o, const AccessibilityElement& field) {
             f.ax.set(field, N::selectedTextRange, TextRange{0, 2});
             o.keepUserSelection = true;
         },
         InsertionError::Kind::targetChanged, InsertionError::fieldChangedMessage},
        {"not editable",
         [](Inserter& f, InsertionOptions&, const AccessibilityElement& field) {
             f.ax.set(field, N::role, u"AXStaticText"_s);
             f.ax.setSettable(field, N::selectedText, false);
             f.ax.setSettable(field, N::value, false);
         },
         InsertionError::Kind::noTarget, InsertionError::noTargetMessage},
    };
    for (const auto& c : cases) {
        SharedInstances::resetAll();
        ax.available = true;
        pasteboard.copy({{{u"text/plain"_s, "mine"}}});
        const qint64 clipboard = pasteboard.changeCount();
        const auto field = frontField(u"Hello"_s, {5, 0});
        InsertionOptions o = keyDown(field);
        c.arrange(*this, o, field);
        const auto error = failure(u"text"_s, o);
        EXPECT_EQ(error.kind(), c.kind) << c.name;
        EXPECT_EQ(error.userText(), c.userText) << c.name;
        EXPECT_EQ(ax.valueOf(field), u"Hello"_s) << c.name;
        EXPECT_EQ(pasteboard.changeCount(), clipboard) << c.name;
        EXPECT_TRUE(keyboard.posted.isEmpty()) << c.name;
    }
}

TEST_F(Inserter, UnreadableFocusIsReadAgainBeforeTheCard)
{
    const auto field = frontField(u"Hello"_s, {5, 0});
    const auto app = *ax.applicationElement(pid);
    ax.fail(app, N::focusedUIElement, AccessibilityStatus::cannotComplete);
    const auto error = failure(u"x"_s, keyDown(field));
    EXPECT_EQ(error.kind(), InsertionError::Kind::fieldUnreadable);
    EXPECT_EQ(error.userText(), InsertionError::fieldUnreadableMessage(u"Notes"_s));
    EXPECT_EQ(sleeps, 3);

    // One that answers on a re-read is written.
    sleeps = 0;
    const auto sleep = hooks.sleep;
    hooks.sleep = [&](std::chrono::nanoseconds d) {
        sleep(d);
        ax.set(app, N::focusedUIElement, field);
    };
    EXPECT_EQ(performInsertion(u"x"_s, keyDown(field), hooks), u" x"_s);
    EXPECT_EQ(sleeps, 1);
    hooks.sleep = sleep;

    // Without an original field nothing is re-read.
    sleeps = 0;
    ax.fail(app, N::focusedUIElement, AccessibilityStatus::cannotComplete);
    InsertionOptions unknown = keyDown(field);
    unknown.expectedTarget->element.reset();
    EXPECT_EQ(failure(u"x"_s, unknown).kind(), InsertionError::Kind::targetUnknown);
    EXPECT_EQ(sleeps, 0);
}

TEST_F(Inserter, PasteFailuresNameTheirCause)
{
    const auto field = frontField(u""_s, {0, 0});
    InsertionOptions o = keyDown(field);
    o.method = InsertionMethod::paste;
    pasteboard.copy({{{u"image/png"_s, QByteArray(8388609, 'x')}}});
    EXPECT_EQ(failure(u"x"_s, o).userText(), pasteFailureMessage(PasteOutcome::snapshotRefused));
    pasteboard.copy({{{u"text/plain"_s, "mine"}}});
    keyboard.refuse = true;
    EXPECT_EQ(failure(u"x"_s, o).userText(), pasteFailureMessage(PasteOutcome::keystrokeFailed));
    EXPECT_EQ(pasteboard.items.value(0).value(0).second, QByteArray("mine"));
    EXPECT_NE(pasteFailureMessage(PasteOutcome::snapshotRefused), pasteFailureMessage(PasteOutcome::keystrokeFailed));
}

TEST_F(Inserter, SwitchDuringThePasteIsAnApplicationChange)
{
    const auto field = frontField(u""_s, {0, 0});
    InsertionOptions o = keyDown(field);
    o.method = InsertionMethod::paste;
    pasteboard.copy({{{u"text/plain"_s, "mine"}}});
    // The user switches right after the clipboard was written.
    pasteboard.afterWrite = [this] {
        pasteboard.afterWrite = nullptr;
        workspace.setFrontmost(notes(7, u"com.openai.virad"_s));
    };
    const auto error = failure(u"x"_s, o);
    EXPECT_EQ(error.kind(), InsertionError::Kind::applicationChanged);
    EXPECT_EQ(error.current(), u"Virad"_s);
    EXPECT_EQ(pasteboard.items.value(0).value(0).second, QByteArray("mine"));
    EXPECT_TRUE(keyboard.posted.isEmpty());
}

TEST_F(Inserter, DryRun)
{
    const auto field = frontField(u"Hello"_s, {5, 0});
    InsertionOptions o;
    o.dryRun = true;
    EXPECT_EQ(performInsertion(u"World"_s, o, hooks), u" world"_s);
    EXPECT_EQ(ax.valueOf(field), u"Hello"_s);
    qputenv("VORLENTIC_FORCE_NO_TARGET", "1");
    EXPECT_EQ(failure(u"World"_s, o).kind(), InsertionError::Kind::noTarget);
    qunsetenv("VORLENTIC_FORCE_NO_TARGET");
}
