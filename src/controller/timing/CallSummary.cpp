#include "controller/timing/CallSummary.h"

#include "core/time/PhaseTiming.h"

#include <algorithm>
#include <set>

using namespace Qt::StringLiterals;

namespace {

using Samples = QList<CallSample>;
using Millis = std::optional<std::int64_t>;

bool slept(const CallSample& s)
{
    return PhaseTiming::interval(s.start, s.end).kind == PhaseTiming::Interval::Kind::slept;
}

bool usable(const CallSample& s)
{
    return PhaseTiming::interval(s.start, s.end).kind == PhaseTiming::Interval::Kind::milliseconds;
}

// The sample with the smallest (or largest) key; the first on a tie.
template <typename Key, typename Better>
const CallSample* pick(const Samples& list, Key key, Better better, bool onlySuccess = false)
{
    const CallSample* best = nullptr;
    for (const CallSample& s : list) {
        if (onlySuccess && s.outcome != CallOutcome::success)
            continue;
        if (!best || better(key(s), key(*best)))
            best = &s;
    }
    return best;
}

std::uint64_t startUptime(const CallSample& s)
{
    return s.start.uptime;
}

std::uint64_t endUptime(const CallSample& s)
{
    return s.end.uptime;
}

Millis between(const PhaseInstant& from, const PhaseInstant& to)
{
    return PhaseTiming::interval(from, to).value();
}

// From the earliest start to the first successful answer; without a success
// either nothing or, when success is not required, the latest end.
Millis span(const Samples& list, bool requireSuccess)
{
    if (list.isEmpty())
        return std::nullopt;
    const CallSample* first = pick(list, startUptime, std::less<>());
    const CallSample* last = pick(list, endUptime, std::less<>(), true);
    if (!last) {
        if (requireSuccess)
            return std::nullopt;
        last = pick(list, endUptime, std::greater<>());
    }
    return between(first->start, last->end);
}

struct Group {
    Samples all;
    Samples usable;
    bool dropped() const { return usable.size() < all.size(); }
    Millis figure(bool requireSuccess) const
    {
        if (all.isEmpty())
            return 0;
        if (dropped())
            return std::nullopt;
        return span(usable, requireSuccess);
    }
};

Group group(const Samples& visible, std::initializer_list<CallKind> kinds)
{
    Group g;
    for (const CallSample& s : visible) {
        if (std::find(kinds.begin(), kinds.end(), s.kind) == kinds.end())
            continue;
        g.all.append(s);
        if (usable(s))
            g.usable.append(s);
    }
    return g;
}

QString lightOutcome(const Samples& visible)
{
    bool any = false, success = false, failure = false;
    for (const CallSample& s : visible) {
        if (s.kind != CallKind::light)
            continue;
        any = true;
        success = success || s.outcome == CallOutcome::success;
        failure = failure || s.outcome == CallOutcome::failure;
    }
    if (!any)
        return u"none"_s;
    if (success)
        return u"completed"_s;
    return failure ? u"failed"_s : u"cancelled"_s;
}

// The verifier calls split at the repair: those that ended before it began
// judged the rewrite, those that began after it answered judged the repair.
void splitChecks(const Group& verify, const Group& repair, CallSummary& summary)
{
    if (verify.dropped() || repair.dropped()) {
        summary.check = verify.all.isEmpty() ? Millis(0) : std::nullopt;
        summary.repairCheck = repair.all.isEmpty() ? Millis(0) : std::nullopt;
        return;
    }
    if (repair.all.isEmpty()) {
        summary.check = verify.all.isEmpty() ? Millis(0) : span(verify.usable, false);
        summary.repairCheck = 0;
        return;
    }
    const std::uint64_t repairStart = pick(repair.all, startUptime, std::less<>())->start.uptime;
    const CallSample* answered = pick(repair.all, endUptime, std::less<>(), true);
    const std::uint64_t repairEnd
        = answered ? answered->end.uptime : pick(repair.all, endUptime, std::greater<>())->end.uptime;
    Samples before, after;
    for (const CallSample& s : verify.all) {
        if (s.end.uptime <= repairStart)
            before.append(s);
        if (s.start.uptime >= repairEnd)
            after.append(s);
    }
    summary.check = before.isEmpty() ? Millis(0) : span(before, false);
    summary.repairCheck = after.isEmpty() ? Millis(0) : span(after, false);
}

void summarizeHidden(const Samples& hidden, const std::optional<PhaseInstant>& stop, CallSummary& summary)
{
    Samples measured;
    for (const CallSample& s : hidden) {
        if (slept(s))
            ++summary.droppedForSleep;
        else if (usable(s))
            measured.append(s);
    }
    if (measured.isEmpty())
        return;
    const CallSample* first = pick(measured, startUptime, std::less<>());
    const CallSample* last = pick(measured, endUptime, std::greater<>());
    summary.hiddenSpan = between(first->start, last->end);
    if (!summary.hiddenSpan)
        return;
    if (!stop || stop->epoch != first->start.epoch)
        return;
    if (first->start.uptime >= stop->uptime) {
        summary.hiddenBeforeStop = 0;
        return;
    }
    summary.hiddenBeforeStop
        = PhaseTiming::roundedMilliseconds(std::min(last->end.uptime, stop->uptime) - first->start.uptime);
}

}

CallSummary CallSummary::make(const QList<CallSample>& samples, const std::optional<PhaseInstant>& stop)
{
    CallSummary summary;
    Samples visible, hidden;
    for (const CallSample& s : samples)
        (s.hidden ? hidden : visible).append(s);

    summary.calls = int(visible.size());
    summary.hiddenCalls = int(hidden.size());
    std::set<int> sections;
    for (const CallSample& s : visible) {
        summary.hedges += s.hedge ? 1 : 0;
        summary.droppedForSleep += slept(s) ? 1 : 0;
        if (s.section)
            sections.insert(*s.section);
    }
    summary.sections = int(sections.size());
    summary.light = lightOutcome(visible);

    if (summary.sections < 2) {
        summary.writer = group(visible, {CallKind::rewrite, CallKind::clean}).figure(true);
        const Group repair = group(visible, {CallKind::repair});
        summary.repair = repair.figure(true);
        splitChecks(group(visible, {CallKind::verify}), repair, summary);
    }
    summarizeHidden(hidden, stop, summary);
    return summary;
}
