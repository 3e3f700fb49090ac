#pragma once
// The process's sleep epoch: a counter the controller bumps first thing when
// the system is about to sleep and again when it wakes. Every phase instant
// records it, so two instants of different epochs have a sleep between them.
// Read from any thread; each read and bump is atomic.
#include <cstdint>

namespace PhaseSleepEpoch {

// Adds one and returns the new epoch.
std::uint64_t bump();
std::uint64_t current();

// Back to 0.
void resetForTests();

}
