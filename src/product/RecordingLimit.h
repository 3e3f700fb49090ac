#pragma once
// The longest a recording may run. The setting `maxDurationSeconds` keeps
// its stored form (seconds as a number); it is read into a duration here,
// once, and checked there: a value that is not a number of seconds from 0 to
// a day falls back to the default instead of becoming a timer that
// overflows or never fires.
#include "core/time/Clock.h"

#include <chrono>
#include <optional>

class Settings;

namespace RecordingLimit {

inline constexpr std::chrono::hours longest{24};

Clock::Duration of(const Settings& settings);

// The whole seconds left (never below zero) once the time left before
// `limit` is within the overlay's warning time; nothing before that.
std::optional<int> warningSeconds(Clock::Duration limit, Clock::Duration recorded);

}
