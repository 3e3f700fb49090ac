#pragma once
// The model time-out the user set ("llmTimeout", stored in seconds). It comes
// from the settings file, so it is checked where it is read: a value that is
// not a number of seconds from 0 to a day is refused, never turned into a
// deadline that overflows, wraps or never comes.
#include "core/time/Clock.h"

#include <QString>
#include <chrono>
#include <optional>

class Settings;

namespace ModelTimeout {

inline constexpr std::chrono::hours longest{24};

// The stored value; nothing when it is out of range.
std::optional<Clock::Duration> checked(const Settings& settings);

// What a command says when it refuses the stored value.
QString refusal(const Settings& settings);

// The stored value, or the default when it is refused (said in the log): for
// work that cannot stop on it, such as a dictation.
Clock::Duration orDefault(const Settings& settings);

}
