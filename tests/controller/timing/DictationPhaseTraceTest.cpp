// The per-dictation phase trace on the virtual clock: the "Phase timing"
// line's keys and values, the "-" rules (missing, reversed, across a sleep),
// the press and stop times, one line per job and the paste confirmation.
#include "controller/timing/DictationPhaseTrace.h"
#include "controller/timing/ClockPhaseClock.h"
#include "controller/timing/PhaseSleepEpoch.h"
#include "core/time/VirtualClock.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using P = DictationPhase;
using K = PhaseOutcome::Kind;

namespace {

const QStringList lineKeys = {
    u"outcome"_s,
    u"mode"_s,
    u"route"_s,
    u"formerlyFast"_s,
    u"vynExcluded"_s,
    u"stt"_s,
    u"stop"_s,
    u"stopClock"_s,
    u"pressToVisible"_s,
    u"pressToFirstAudio"_s,
    u"stopToFinal"_s,
    u"cleanup"_s,
    u"writer"_s,
    u"check"_s,
    u"repair"_s,
    u"repairCheck"_s,
    u"hidden"_s,
    u"hiddenSpan"_s,
    u"hiddenBeforeStop"_s,
    u"overlap"_s,
    u"await"_s,
    u"targetWait"_s,
    u"orderWait"_s,
    u"settleWait"_s,
    u"modifierWait"_s,
    u"stopToAttempt"_s,
    u"stopToCard"_s,
    u"confirmed"_s,
    u"stopToConfirmed"_s,
    u"calls"_s,
    u"hiddenCalls"_s,
    u"light"_s,
    u"hedges"_s,
    u"sections"_s,
    u"repeats"_s,
    u"interrupted"_s,
    u"incomplete"_s,
};

struct Line {
    QString id;
    QStringList keys;
    QHash<QString, QString> values;
    QString operator[](const QString& key) const { return values.value(key, u"<absent>"_s); }
};

Line parse(const QString& line)
{
    Line parsed;
    const QStringList words = line.split(u' ');
    parsed.id = words.value(2).mid(3);
    for (qsizetype i = 3; i < words.size(); ++i) {
        const qsizetype eq = words[i].indexOf(u'=');
        parsed.keys.append(words[i].left(eq));
        parsed.values.insert(words[i].left(eq), words[i].mid(eq + 1));
    }
    return parsed;
}

double seconds(Clock::Duration d)
{
    return std::chrono::duration<double>(d).count();
}

class DictationPhaseTraceTest : public ::testing::Test {
protected:
    DictationPhaseTraceTest() { clock.advance(100s); }

    std::shared_ptr<DictationPhaseTrace> makeTrace()
    {
        return DictationPhaseTrace::create(std::make_shared<ClockPhaseClock>(clock), {}, u"1f0c9a2e"_s);
    }

    // A typed dictation: press, 40 ms to the overlay, 120 ms to audio, a
    // 2 s recording released by key, and then the release path. `before`
    // runs before each stamp and may skip it by returning false.
    void runThroughDelivery(DictationPhaseTrace& trace, std::function<bool(P)> before = {})
    {
        auto stamp = [&](P phase) {
            if (!before || before(phase))
                trace.mark(phase);
        };
        const double press = seconds(clock.uptime());
        clock.advance(5ms);
        stamp(P::jobStart);
        trace.recordPress(press, false);
        trace.setMode(PhaseMode::clean);
        trace.setSTT(PhaseSTTStart::warm);
        clock.advance(35ms);
        stamp(P::visible);
        stamp(P::engineStarted);
        clock.advance(80ms);
        stamp(P::firstAudio);
        clock.advance(2s);
        if (!before || before(P::stop))
            trace.recordStop(PhaseStopCause::keyUp, seconds(clock.uptime()));
        clock.advance(300ms);
        stamp(P::finalTranscript);
        stamp(P::cleanupStart);
        trace.setOverlap(PhaseOverlapDecision::none());
        trace.setRoute(PhaseRoute::writerLayout, true, std::nullopt);
        clock.advance(450ms);
        stamp(P::cleanupEnd);
        for (P wait : {P::targetWaitEnd, P::orderWaitEnd, P::settleWaitEnd, P::modifierWaitEnd})
            stamp(wait);
        clock.advance(25ms);
        stamp(P::deliveryAttemptEnd);
    }

    VirtualClock clock;
};

TEST_F(DictationPhaseTraceTest, EveryOutcomeGivesOneLineWithTheKeysInOrder)
{
    const PhaseOutcome outcomes[] = {
        PhaseOutcome::card(InsertionCardCode::targetChanged),
        PhaseOutcome::cancelled(CancelCode::keyChord),
        PhaseOutcome::failed(FailureClass::provider),
        PhaseOutcome::interrupted(PhaseInterruption::monitor),
        PhaseOutcome::of(K::ax),
        PhaseOutcome::of(K::paste),
        PhaseOutcome::of(K::inserted),
        PhaseOutcome::of(K::deliverOnReturn),
        PhaseOutcome::of(K::followsCard),
        PhaseOutcome::of(K::overtaken),
        PhaseOutcome::of(K::noTarget),
        PhaseOutcome::of(K::prepared),
        PhaseOutcome::of(K::empty),
    };
    const QRegularExpression pattern(DictationPhaseTrace::linePattern);
    for (const PhaseOutcome& outcome : outcomes) {
        auto trace = makeTrace();
        runThroughDelivery(*trace);
        trace->setSTT(PhaseSTTStart::freshSettings); // the first stays
        trace->setOverlap({PhaseOverlapKind::blocks, PhaseOverlapResult::discard(PhaseOverlapReason::remainder)});
        const std::optional<QString> line = trace->finish(outcome);
        ASSERT_TRUE(line);
        EXPECT_TRUE(pattern.match(*line).hasMatch()) << line->toStdString();
        const Line parsed = parse(*line);
        EXPECT_EQ(parsed.id, u"1f0c9a2e"_s);
        EXPECT_EQ(parsed.keys, lineKeys) << line->toStdString();
        EXPECT_EQ(parsed[u"outcome"_s], outcome.token());
        EXPECT_EQ(parsed[u"stt"_s], u"warm"_s);
        EXPECT_EQ(parsed[u"overlap"_s], u"blocks:discard-remainder"_s);
        EXPECT_EQ(trace->finish(outcome), std::nullopt) << "one main line per job";
    }
}

TEST_F(DictationPhaseTraceTest, ACompleteTypedDictationReportsEveryFigure)
{
    auto trace = makeTrace();
    runThroughDelivery(*trace);
    trace->noteDelivery(PhaseDelivery::accessibility());
    const Line line = parse(*trace->finish(trace->insertedOutcome()));
    const QList<std::pair<QString, QString>> expected = {
        {u"outcome"_s, u"ax"_s},
        {u"mode"_s, u"clean"_s},
        {u"route"_s, u"writer-layout"_s},
        {u"formerlyFast"_s, u"1"_s},
        {u"vynExcluded"_s, u"-"_s},
        {u"stop"_s, u"keyUp"_s},
        {u"stopClock"_s, u"event"_s},
        {u"pressToVisible"_s, u"40"_s},
        {u"pressToFirstAudio"_s, u"120"_s},
        {u"stopToFinal"_s, u"300"_s},
        {u"cleanup"_s, u"450"_s},
        {u"writer"_s, u"0"_s},
        {u"hidden"_s, u"0"_s},
        {u"hiddenSpan"_s, u"-"_s},
        {u"overlap"_s, u"none"_s},
        {u"await"_s, u"-"_s},
        {u"targetWait"_s, u"0"_s},
        {u"modifierWait"_s, u"0"_s},
        {u"stopToAttempt"_s, u"775"_s},
        {u"stopToCard"_s, u"-"_s},
        {u"confirmed"_s, u"ax"_s},
        {u"stopToConfirmed"_s, u"775"_s},
        {u"light"_s, u"none"_s},
        {u"repeats"_s, u"0"_s},
        {u"interrupted"_s, u"none"_s},
        {u"incomplete"_s, u"0"_s},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(line[key], value) << key.toStdString();
}

// Each row breaks one thing in a complete run and names the keys that show it.
TEST_F(DictationPhaseTraceTest, DurationsThatCannotBeMeasuredPrintADash)
{
    using Values = QList<std::pair<QString, QString>>;
    const struct {
        const char* name;
        P at;
        std::function<bool(DictationPhaseTrace&, VirtualClock&)> act; // returns whether to stamp `at`
        Values expected;
    } cases[] = {
        {"a mark that never came",
         P::visible,
         [](auto&, auto&) { return false; },
         {{u"pressToVisible"_s, u"-"_s},
          {u"pressToFirstAudio"_s, u"120"_s},
          {u"interrupted"_s, u"none"_s},
          {u"incomplete"_s, u"0"_s}}},
        {"a mark stamped before its start",
         P::visible,
         [](DictationPhaseTrace& t, VirtualClock& c) {
             t.mark(P::visible, std::uint64_t((c.uptime() - 1s).count()));
             return true;
         },
         {{u"pressToVisible"_s, u"-"_s}, {u"repeats"_s, u"1"_s}, {u"interrupted"_s, u"none"_s}}},
        {"a required mark that never came",
         P::finalTranscript,
         [](auto&, auto&) { return false; },
         {{u"stopToFinal"_s, u"-"_s}, {u"interrupted"_s, u"none"_s}, {u"incomplete"_s, u"1"_s}}},
        {"a suspend between stop and attempt",
         P::deliveryAttemptEnd,
         [](auto&, VirtualClock& c) {
             c.suspend(30s);
             return true;
         },
         {{u"stopToAttempt"_s, u"-"_s},
          {u"stopToFinal"_s, u"300"_s},
          {u"cleanup"_s, u"450"_s},
          {u"interrupted"_s, u"sleep"_s},
          {u"incomplete"_s, u"1"_s}}},
        {"a sleep epoch between cleanup's ends",
         P::cleanupEnd,
         [](auto&, auto&) {
             PhaseSleepEpoch::bump();
             return true;
         },
         {{u"cleanup"_s, u"-"_s},
          {u"stopToAttempt"_s, u"-"_s},
          {u"stopToFinal"_s, u"300"_s},
          {u"targetWait"_s, u"0"_s},
          {u"interrupted"_s, u"sleep"_s},
          {u"incomplete"_s, u"1"_s}}},
    };
    for (const auto& c : cases) {
        auto trace = makeTrace();
        runThroughDelivery(*trace, [&](P phase) { return phase != c.at || c.act(*trace, clock); });
        const Line line = parse(*trace->finish(PhaseOutcome::card(InsertionCardCode::noTarget)));
        for (const auto& [key, value] : c.expected)
            EXPECT_EQ(line[key], value) << c.name << ": " << key.toStdString();
    }
}

TEST_F(DictationPhaseTraceTest, APressIsKeptOnlyWithinTenSecondsBeforeTheJobStart)
{
    const double start = seconds(clock.uptime());
    const struct {
        const char* name;
        std::optional<double> press;
        bool replay;
        std::optional<std::int64_t> pressToJobStart;
    } cases[] = {
        {"exactly ten seconds before", start - 10.0, false, 10'000},
        {"a nanosecond more", start - 10.000000001, false, std::nullopt},
        {"after the job start", start + 0.001, false, std::nullopt},
        {"in the wrong unit", 4.2e12, false, std::nullopt},
        {"a replay takes the job start", std::nullopt, true, 0},
    };
    for (const auto& c : cases) {
        auto trace = makeTrace();
        EXPECT_FALSE(trace->recordPress(start - 1.0, false)) << "a press before the job start is never kept";
        trace->mark(P::jobStart);
        trace->recordPress(c.press, c.replay);
        EXPECT_EQ(trace->duration(P::press, P::jobStart), c.pressToJobStart) << c.name;
    }
}

TEST_F(DictationPhaseTraceTest, TheStopTakesTheKeyEventsTimeOnlyWhileItIsRecent)
{
    const double now = seconds(clock.uptime());
    const struct {
        std::optional<double> event;
        const char* clockWord;
    } cases[] = {{now - 3.0, "event"}, {now - 11.0, "call"}, {now + 1.0, "call"}, {std::nullopt, "call"}};
    for (const auto& c : cases) {
        auto trace = makeTrace();
        trace->recordStop(PhaseStopCause::handsFree, c.event);
        trace->recordStop(PhaseStopCause::silence); // ignored, counted
        const Line line = parse(*trace->finish(PhaseOutcome::of(K::empty)));
        EXPECT_EQ(line[u"stopClock"_s], QString::fromLatin1(c.clockWord));
        EXPECT_EQ(line[u"stop"_s], u"handsFree"_s);
        EXPECT_EQ(line[u"repeats"_s], u"1"_s);
        EXPECT_EQ(line[u"incomplete"_s], u"1"_s);
    }
    // The monitor's own event time, as a duration of uptime.
    auto trace = makeTrace();
    trace->recordStopAt(PhaseStopCause::keyUp, clock.uptime() - 3s);
    EXPECT_EQ(trace->instant(P::stop)->uptime, std::uint64_t((clock.uptime() - 3s).count()));
    trace->mark(P::jobStart);
    EXPECT_FALSE(trace->recordPressAt(-1s, false)) << "a negative time is unusable";
    EXPECT_TRUE(trace->recordPressAt(clock.uptime() - 2s, false));
}

TEST_F(DictationPhaseTraceTest, APasteObservedAfterTheLineGivesOneConfirmationLine)
{
    auto trace = makeTrace();
    runThroughDelivery(*trace);
    EXPECT_EQ(trace->noteDelivery(PhaseDelivery::paste()), std::nullopt);
    const Line line = parse(*trace->finish(trace->insertedOutcome()));
    EXPECT_EQ(line[u"outcome"_s], u"paste"_s);
    EXPECT_EQ(line[u"confirmed"_s], u"paste-pending"_s);
    EXPECT_EQ(line[u"stopToConfirmed"_s], u"-"_s);

    clock.advance(245ms);
    EXPECT_EQ(trace->noteDelivery(PhaseDelivery::pasteObserved(DictationPhaseTrace::CaretOutcome::observed)),
              u"Phase timing id=1f0c9a2e confirmed=observed stopToConfirmed=1020"_s);
    EXPECT_EQ(trace->noteDelivery(PhaseDelivery::pasteObserved(DictationPhaseTrace::CaretOutcome::observed)),
              std::nullopt);

    // Not observed after the line: a line without a figure.
    auto unseen = makeTrace();
    runThroughDelivery(*unseen);
    unseen->finish(PhaseOutcome::of(K::paste));
    EXPECT_EQ(unseen->noteDelivery(PhaseDelivery::pasteObserved(DictationPhaseTrace::CaretOutcome::notObserved)),
              u"Phase timing id=1f0c9a2e confirmed=notObserved stopToConfirmed=-"_s);
}

TEST_F(DictationPhaseTraceTest, AnObservationBeforeTheLineIsFoldedIntoIt)
{
    auto trace = makeTrace();
    runThroughDelivery(*trace);
    trace->noteDelivery(PhaseDelivery::paste());
    clock.advance(100ms);
    EXPECT_EQ(trace->noteDelivery(PhaseDelivery::pasteObserved(DictationPhaseTrace::CaretOutcome::observed)),
              std::nullopt);
    const Line line = parse(*trace->finish(trace->insertedOutcome()));
    EXPECT_EQ(line[u"confirmed"_s], u"observed"_s);
    EXPECT_EQ(line[u"stopToConfirmed"_s], u"875"_s);

    // After an accessibility insertion a caret observation confirms nothing.
    auto typed = makeTrace();
    runThroughDelivery(*typed);
    typed->noteDelivery(PhaseDelivery::accessibility());
    typed->finish(typed->insertedOutcome());
    EXPECT_EQ(typed->noteDelivery(PhaseDelivery::pasteObserved(DictationPhaseTrace::CaretOutcome::observed)),
              std::nullopt);
}

TEST_F(DictationPhaseTraceTest, HiddenCallsCountApartAndOutliveNothing)
{
    auto trace = makeTrace();
    trace->mark(P::jobStart);
    const std::shared_ptr<LLMCallObserver> hidden = trace->hiddenObserver();
    EXPECT_EQ(hidden, trace->hiddenObserver());
    const PhaseInstant start = hidden->callInstant();
    clock.advance(700ms);
    trace->recordStop(PhaseStopCause::bar);
    clock.advance(300ms);
    hidden->record(CallSample::fromLabel(u"rewrite s1"_s, start, hidden->callInstant(), CallOutcome::success, false));
    trace->record(CallSample::fromLabel(u"rewrite s1"_s, trace->callInstant(), trace->callInstant(),
                                        CallOutcome::success, false));
    trace->setOverlap({PhaseOverlapKind::speculative, PhaseOverlapResult::hitInflight()});
    ASSERT_EQ(trace->callSamples().size(), 2);
    EXPECT_TRUE(trace->callSamples()[0].hidden);

    const Line line = parse(*trace->finish(PhaseOutcome::of(K::prepared)));
    EXPECT_EQ(line[u"outcome"_s], u"dryRun"_s);
    EXPECT_EQ(line[u"hidden"_s], u"1"_s);
    EXPECT_EQ(line[u"hiddenSpan"_s], u"1000"_s);
    EXPECT_EQ(line[u"hiddenBeforeStop"_s], u"700"_s);
    EXPECT_EQ(line[u"calls"_s], u"1"_s);
    EXPECT_EQ(line[u"hiddenCalls"_s], u"1"_s);

    const std::weak_ptr<DictationPhaseTrace> gone = trace;
    trace.reset();
    EXPECT_TRUE(gone.expired()) << "the recorder does not keep its trace alive";
    hidden->record(CallSample{}); // dropped, no failure
    EXPECT_GT(hidden->callInstant().uptime, 0u) << "the system clock stands in";
}

TEST(DictationPhaseTraceIdTest, IdsAreEightLowerCaseHexCharacters)
{
    EXPECT_TRUE(DictationPhaseTrace::isValidID(u"00ff9a2e"_s));
    for (const QString& bad : {u"00FF9A2E"_s, u"00ff9a2"_s, u"00ff9a2e0"_s, u"00ff9a2g"_s})
        EXPECT_FALSE(DictationPhaseTrace::isValidID(bad)) << bad.toStdString();
    EXPECT_TRUE(DictationPhaseTrace::isValidID(DictationPhaseTrace::create(nullptr, {}, u"BAD"_s)->id()));
}

}
