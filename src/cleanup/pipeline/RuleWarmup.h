#pragma once
// The rules and guards compile their patterns on first use, which costs
// far more than a dictation's own work (over a hundred milliseconds in
// all). The process runs them once over a small sample of varied dictation
// on a background thread at start, so the first dictation finds them
// compiled and pays no more than the second. A dictation that comes while
// the warm-up still runs waits only for the pattern it needs, never for a
// second compilation of it.
#include <QFuture>

namespace RuleWarmup {
// Runs the rules and guards over the sample, here and now.
void run();
// `run` on a pool thread, once per process: every call returns the same
// future.
QFuture<void> start();
}
