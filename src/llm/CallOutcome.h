#pragma once
// How one timed model call ended.
#include "core/EnumTable.h"

#include <exception>

enum class CallOutcome { success, failure, cancelled };

struct CallOutcomeRow {
    CallOutcome value;
    QStringView raw;
};

template <>
struct EnumTable<CallOutcome> {
    static constexpr std::array<CallOutcomeRow, 3> rows{{
        {CallOutcome::success, u"success"},
        {CallOutcome::failure, u"failure"},
        {CallOutcome::cancelled, u"cancelled"},
    }};
};
static_assert(enumRowsInDeclarationOrder<CallOutcome>());

namespace CallOutcomes {
// Never `success`: a cancellation, a request the transport abandoned, or
// any error of a call whose own cancellation had fired is `cancelled` (a
// hedged request's loser is cancelled, not failed); the rest is `failure`.
CallOutcome of(std::exception_ptr error, bool callCancelled);
}
