#pragma once
// The figures a dictation's phase-timing line prints about its model calls:
// the writer, check, repair and repair-check spans on the critical path, how
// the light-cleanup race ended, the counts of calls, hedge duplicates and
// sections, and the early (hidden) work apart from all of those.
#include "core/time/PhaseInstant.h"
#include "llm/CallSample.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

struct CallSummary {
    std::optional<std::int64_t> writer; // kinds rewrite and clean
    std::optional<std::int64_t> check; // verifier calls that judged the rewrite
    std::optional<std::int64_t> repair;
    std::optional<std::int64_t> repairCheck; // verifier calls that judged the repair
    QString light = QStringLiteral("none"); // "none", "completed", "cancelled" or "failed"
    int calls = 0; // visible samples
    int hedges = 0; // visible hedge duplicates
    int sections = 0; // distinct section numbers among the visible samples
    int hiddenCalls = 0;
    std::optional<std::int64_t> hiddenSpan; // earliest hidden start to latest hidden end
    std::optional<std::int64_t> hiddenBeforeStop; // the part of that span before the stop
    int droppedForSleep = 0; // samples, visible and hidden, whose call spanned a sleep

    // A step with no call is 0 ms; a step with a call that could not be
    // measured (a sleep, an end before its start) is absent; with two or more
    // sections the four spans are absent. A span ends at the first
    // successful answer, so a hedge duplicate or a losing racer that ends
    // later does not lengthen it. Only the stop's uptime and epoch are used.
    static CallSummary make(const QList<CallSample>& samples, const std::optional<PhaseInstant>& stop);

    bool operator==(const CallSummary&) const = default;
};
