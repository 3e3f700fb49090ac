// The call summary of a dictation's model calls: spans that end at the first
// answer, the split of verifier calls at the repair, sections, the light
// race, samples across a sleep, and hidden early work apart.
#include "controller/timing/CallSummary.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Milliseconds (fractions allowed) in epoch 0, continuous time equal to uptime.
PhaseInstant at(double ms, std::uint64_t epoch = 0)
{
    const auto ns = std::uint64_t(ms * 1'000'000.0 + 0.5);
    return {ns, ns, epoch};
}

CallSample call(const QString& label, double from, double to, CallOutcome outcome = CallOutcome::success,
                bool hidden = false)
{
    return CallSample::fromLabel(label, at(from), at(to), outcome, hidden);
}

using Millis = std::optional<std::int64_t>;

struct Spans {
    Millis writer, check, repair, repairCheck;
};

}

TEST(CallSummaryTest, SpansOfTheReleasePath)
{
    const auto failure = CallOutcome::failure;
    const auto cancelled = CallOutcome::cancelled;
    const struct {
        const char* name;
        QList<CallSample> samples;
        Spans expected;
    } cases[] = {
        {"no calls at all", {}, {0, 0, 0, 0}},
        {"one rewrite, half up", {call(u"rewrite s1"_s, 0, 1234.5)}, {1235, 0, 0, 0}},
        {"one rewrite, just below half", {call(u"rewrite s1"_s, 0, 1234.4999)}, {1234, 0, 0, 0}},
        {"a hedge duplicate answers first",
         {call(u"rewrite s1"_s, 0, 2510, cancelled), call(u"rewrite s1 (hedge)"_s, 1800, 2500)},
         {2500, 0, 0, 0}},
        {"writer calls that all failed", {call(u"clean s1"_s, 0, 900, failure)}, {std::nullopt, 0, 0, 0}},
        {"failed verifiers without a repair run to the last end",
         {call(u"rewrite s1"_s, 0, 1000), call(u"verify s1"_s, 1000, 1300, failure),
          call(u"verify s1 (hedge)"_s, 1100, 1600, failure)},
         {1000, 600, 0, 0}},
        {"check, repair and the repair's check",
         {call(u"rewrite s1"_s, 0, 1000), call(u"verify s1"_s, 1000, 1400), call(u"repair s1"_s, 1400, 2100),
          call(u"verify s1"_s, 2100, 2350)},
         {1000, 400, 700, 250}},
        {"a verifier overlapping the repair belongs to neither",
         {call(u"rewrite s1"_s, 0, 1000), call(u"repair s1"_s, 1400, 2100), call(u"verify s1"_s, 1300, 1500)},
         {1000, 0, 700, 0}},
        {"an end before its start leaves its group unmeasured",
         {CallSample::fromLabel(u"rewrite s1"_s, at(500), at(100), CallOutcome::success, false)},
         {std::nullopt, 0, 0, 0}},
        {"two sections have no spans",
         {call(u"rewrite s1"_s, 0, 1000), call(u"rewrite s2"_s, 0, 1200)},
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {"light and unlabelled calls enter no span",
         {call(u"light s1"_s, 0, 300), call(u"request (hedge)"_s, 0, 400)},
         {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const CallSummary s = CallSummary::make(c.samples, std::nullopt);
        EXPECT_EQ(s.writer, c.expected.writer) << c.name;
        EXPECT_EQ(s.check, c.expected.check) << c.name;
        EXPECT_EQ(s.repair, c.expected.repair) << c.name;
        EXPECT_EQ(s.repairCheck, c.expected.repairCheck) << c.name;
        EXPECT_EQ(s.droppedForSleep, 0) << c.name;
    }
}

TEST(CallSummaryTest, CountsAndTheLightRace)
{
    const CallSummary s = CallSummary::make({call(u"rewrite s1"_s, 0, 2510, CallOutcome::cancelled),
                                             call(u"rewrite s1 (hedge)"_s, 1800, 2500),
                                             call(u"light s1"_s, 300, 600, CallOutcome::failure),
                                             call(u"light s1 (hedge)"_s, 400, 700, CallOutcome::cancelled)},
                                            std::nullopt);
    EXPECT_EQ(s.calls, 4);
    EXPECT_EQ(s.hedges, 2);
    EXPECT_EQ(s.sections, 1);
    EXPECT_EQ(s.light, u"failed"_s);

    const struct {
        QList<CallOutcome> outcomes;
        const char* light;
    } races[] = {
        {{}, "none"},
        {{CallOutcome::failure, CallOutcome::success, CallOutcome::cancelled}, "completed"},
        {{CallOutcome::cancelled, CallOutcome::cancelled}, "cancelled"},
    };
    for (const auto& race : races) {
        QList<CallSample> samples;
        for (CallOutcome outcome : race.outcomes)
            samples.append(call(u"light s1"_s, 0, 100, outcome));
        EXPECT_EQ(CallSummary::make(samples, std::nullopt).light, QString::fromLatin1(race.light));
    }
}

TEST(CallSummaryTest, ACallAcrossASleepIsDroppedAndCounted)
{
    CallSample slept = call(u"rewrite s1"_s, 0, 1000);
    slept.end.continuous += 60'000'000'000; // a minute asleep
    CallSample otherEpoch = call(u"verify s1"_s, 1000, 1200);
    otherEpoch.end.epoch = 1;
    const CallSummary s
        = CallSummary::make({slept, otherEpoch, call(u"clean s1"_s, 0, 100, CallOutcome::success, true)}, std::nullopt);
    EXPECT_EQ(s.droppedForSleep, 2);
    EXPECT_EQ(s.writer, std::nullopt);
    EXPECT_EQ(s.check, std::nullopt);
    EXPECT_EQ(s.repairCheck, 0);
}

TEST(CallSummaryTest, HiddenWorkIsMeasuredAgainstTheStop)
{
    const struct {
        const char* name;
        QList<CallSample> hidden;
        std::optional<PhaseInstant> stop;
        Millis span, beforeStop;
    } cases[] = {
        {"running at the stop counts up to it",
         {call(u"rewrite s1"_s, 100, 900), call(u"verify s1"_s, 300, 1500)},
         at(1000),
         1400,
         900},
        {"ended before the stop counts whole", {call(u"rewrite s1"_s, 100, 900)}, at(1000), 800, 800},
        {"started after the stop", {call(u"rewrite s1"_s, 1100, 1900)}, at(1000), 800, 0},
        {"no stop mark", {call(u"rewrite s1"_s, 100, 900)}, std::nullopt, 800, std::nullopt},
        {"a stop in another epoch", {call(u"rewrite s1"_s, 100, 900)}, at(1000, 1), 800, std::nullopt},
        {"no hidden calls", {}, at(1000), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        QList<CallSample> samples = c.hidden;
        for (CallSample& s : samples)
            s.hidden = true;
        samples.append(call(u"rewrite s2"_s, 1000, 1500)); // the release path's call
        const CallSummary s = CallSummary::make(samples, c.stop);
        EXPECT_EQ(s.hiddenSpan, c.span) << c.name;
        EXPECT_EQ(s.hiddenBeforeStop, c.beforeStop) << c.name;
        EXPECT_EQ(s.hiddenCalls, c.hidden.size()) << c.name;
        EXPECT_EQ(s.calls, 1) << c.name;
        EXPECT_EQ(s.sections, 1) << "hidden sections are not counted: " << c.name;
        EXPECT_EQ(s.writer, 500) << c.name;
    }
}
