#include "core/shared/SharedInstances.h"
#include "core/time/VirtualClock.h"
#include "insertion/InsertionCaretRecovery.h"
#include "platform/SyntheticKeyboard.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using Observation = InsertionCaretRecovery::Observation;
using Outcome = Observation::Outcome;

namespace {
// A field the test edits the way a host application would.
struct Host {
    VirtualClock clock;
    QString value;
    TextRange range;
    bool same = true;
    std::optional<InsertionCaretRecovery::Counters> counters = InsertionCaretRecovery::Counters{{10, 0}, {11, 0}};
    QList<TextRange> writes;
    QList<Observation> observations;
    std::function<void(InsertionCaretRecovery::Activity)> watcher;
    bool watching = false;

    InsertionCaretRecovery::Hooks hooks()
    {
        InsertionCaretRecovery::Hooks h;
        h.now = [this] { return clock.uptime(); };
        h.sameField = [this] { return same; };
        h.count = [this] { return std::optional<qint64>(value.size()); };
        h.range = [this] { return std::optional(range); };
        h.value = [this] { return std::optional(value); };
        h.rangeWritable = [] { return true; };
        h.writeRange = [this](TextRange r) {
            writes.append(r);
            range = r;
            return true;
        };
        h.counters = [this] { return *counters; };
        h.watch =
            [this](
                std::function<void(InsertionCaretRecovery::Activity)> handler) -> std::optional<std::function<void()>> {
            watcher = handler;
            watching = true;
            return std::function<void()>([this] { watching = false; });
        };
        h.schedule = [this](std::chrono::nanoseconds delay, std::function<void()> work) {
            const auto handle = clock.schedule(delay, std::move(work));
            return std::function<void()>([handle] { handle.cancel(); });
        };
        h.runWorker = [](std::function<void()> work) { work(); };
        h.didObserve = [this](const Observation& o) { observations.append(o); };
        return h;
    }
};

struct CaretRecovery : ::testing::Test {
    Host host;
    ~CaretRecovery() override
    {
        SharedInstances::resetAll();
        InsertionCaretRecovery::resetForTests();
    }

    std::shared_ptr<InsertionCaretRecovery> deliver(const QString& before, TextRange selection, const QString& text,
                                                    bool paste = true)
    {
        host.value = before;
        host.range = selection;
        auto r = InsertionCaretRecovery::begin(text, host.hooks());
        if (r)
            r->submitted(paste);
        return r;
    }
    void land(const QString& before, TextRange selection, const QString& text, TextRange caret)
    {
        host.value = before;
        host.value.replace(selection.location, selection.length, text);
        host.range = caret;
    }
};
}

TEST_F(CaretRecovery, CorrectsOnlyTheCaretsAHostMisplaces)
{
    struct Case {
        const char* name;
        TextRange caretAfter;
        QList<TextRange> writes;
    };
    const QString before = u"Hello world"_s;
    const TextRange selection{6, 5};
    const QString text = u"there 😀"_s;
    const TextRange end{6 + text.size(), 0};
    const Case cases[] = {
        {"host moved the caret itself", end, {}},
        {"host kept the old selection", selection, {end}},
        {"host selected the inserted text", {6, text.size()}, {end}},
        {"re-render threw the caret to the start", {0, 0}, {end}},
        {"a caret the user may have put elsewhere", {2, 0}, {}},
    };
    for (const auto& c : cases) {
        host.writes.clear();
        auto r = deliver(before, selection, text, false);
        ASSERT_TRUE(r) << c.name;
        land(before, selection, text, c.caretAfter);
        host.clock.advance(2100ms);
        EXPECT_EQ(host.writes, c.writes) << c.name;
        EXPECT_EQ(host.value, u"Hello there 😀"_s) << c.name;
        EXPECT_FALSE(host.watching) << c.name;
    }
}

TEST_F(CaretRecovery, HostThatKeepsMisplacingIsCorrectedTwice)
{
    auto r = deliver(u"ab"_s, {2, 0}, u"cd"_s);
    land(u"ab"_s, {2, 0}, u"cd"_s, {0, 0});
    for (int i = 0; i < 8; ++i) {
        host.range = {0, 0};
        host.clock.advance(300ms);
    }
    EXPECT_EQ(host.writes.size(), 2);
}

TEST_F(CaretRecovery, PasteObservation)
{
    // Lands within the window: observed once, with its length and time.
    auto r = deliver(u"ab"_s, {2, 0}, u"cd"_s);
    host.clock.advance(100ms);
    land(u"ab"_s, {2, 0}, u"cd"_s, {4, 0});
    host.clock.advance(2s);
    ASSERT_EQ(host.observations.size(), 1);
    EXPECT_EQ(host.observations[0].outcome, Outcome::observed);
    EXPECT_EQ(host.observations[0].insertedCharacters, 2);
    EXPECT_EQ(host.observations[0].elapsedMilliseconds, 180);
    EXPECT_EQ(host.observations[0].metadata(), u"paste observation outcome=observed insertedChars=2 elapsedMs=180"_s);

    // The document stays as it was until the deadline: not observed.
    host.observations.clear();
    r = deliver(u"ab"_s, {2, 0}, u"cd"_s);
    host.clock.advance(2100ms);
    ASSERT_EQ(host.observations.size(), 1);
    EXPECT_EQ(host.observations[0].outcome, Outcome::notObserved);

    // An interruption never claims the paste did not land.
    host.observations.clear();
    r = deliver(u"ab"_s, {2, 0}, u"cd"_s);
    host.watcher({});
    ASSERT_EQ(host.observations.size(), 1);
    EXPECT_EQ(host.observations[0].outcome, Outcome::unreadable);

    // An accessibility delivery reports nothing.
    host.observations.clear();
    r = deliver(u"ab"_s, {2, 0}, u"cd"_s, false);
    host.clock.advance(2100ms);
    EXPECT_TRUE(host.observations.isEmpty());
}

TEST_F(CaretRecovery, UserInputEndsItOurOwnDoesNot)
{
    InputEvent key;
    key.type = InputEvent::keyDown;
    key.timestamp = 5;
    // Our own paste chord passes.
    auto r = deliver(u"ab"_s, {2, 0}, u"cd"_s);
    InputEvent ours = key;
    ours.marker = SyntheticKeyboard::syntheticMarker;
    host.watcher({ours});
    EXPECT_TRUE(host.watching);
    // A trigger key the monitor swallowed passes; the same key at another time does not.
    host.clock.advance(10ns);
    InputEvent trigger = key;
    trigger.timestamp = quint64(host.clock.uptime().count());
    (*host.counters)[10] += 1;
    InsertionCaretRecovery::noteConsumedTrigger(trigger);
    host.watcher({trigger});
    EXPECT_TRUE(host.watching);
    land(u"ab"_s, {2, 0}, u"cd"_s, {0, 0});
    host.clock.advance(100ms);
    EXPECT_EQ(host.writes.size(), 1) << "the swallowed trigger keeps the counters allowed";
    InputEvent other = trigger;
    other.timestamp += 1;
    host.watcher({other});
    EXPECT_FALSE(host.watching);

    // Counters that moved (the user clicked) mean no write.
    host.writes.clear();
    r = deliver(u"ab"_s, {2, 0}, u"cd"_s);
    land(u"ab"_s, {2, 0}, u"cd"_s, {0, 0});
    (*host.counters)[11] += 1;
    host.clock.advance(2100ms);
    EXPECT_TRUE(host.writes.isEmpty());
}

TEST_F(CaretRecovery, AnyDoubtStopsWithoutWriting)
{
    // Another normalisation form is another document.
    auto r = deliver(u"x"_s, {1, 0}, u"é"_s);
    host.value = u"xe\u0301"_s;
    host.range = {0, 0};
    host.clock.advance(2100ms);
    EXPECT_TRUE(host.writes.isEmpty());
    // A different field cancels.
    r = deliver(u"ab"_s, {2, 0}, u"cd"_s);
    land(u"ab"_s, {2, 0}, u"cd"_s, {0, 0});
    host.same = false;
    host.clock.advance(2100ms);
    EXPECT_TRUE(host.writes.isEmpty());
    host.same = true;
    // Preparation refuses what it cannot prove.
    EXPECT_FALSE(deliver(QString(20001, u'a'), {0, 0}, u"x"_s));
    EXPECT_FALSE(deliver(u"ab"_s, {5, 0}, u"x"_s));
    EXPECT_FALSE(deliver(u"ab"_s, {0, 0}, u""_s));
    // A preparation that overruns its budget fails and stops its watcher.
    host.value = u"ab"_s;
    host.range = {2, 0};
    auto hooks = host.hooks();
    hooks.value = [this] {
        host.clock.advance(130ms);
        return std::optional(host.value);
    };
    EXPECT_FALSE(InsertionCaretRecovery::begin(u"x"_s, hooks));
    EXPECT_FALSE(host.watching);
}

TEST(CaretRecoveryReferences, IsolatedReference)
{
    const AccessibilityElement e(u"s"_s, u"/f"_s);
    EXPECT_FALSE(InsertionCaretRecovery::isIsolatedReference(e, e));
    EXPECT_TRUE(InsertionCaretRecovery::isIsolatedReference(e.separateHandle(), e));
    EXPECT_FALSE(InsertionCaretRecovery::isIsolatedReference(AccessibilityElement(u"s"_s, u"/g"_s), e));
    EXPECT_TRUE(InsertionCaretRecovery::isHumanInput(std::nullopt));
    EXPECT_FALSE(InsertionCaretRecovery::isHumanInput(SyntheticKeyboard::syntheticMarker));
}
