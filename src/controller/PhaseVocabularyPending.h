#pragma once
// Until the phase-timing vocabulary lands in timing/, the two words the
// controller's own steps pass on: why a recording stopped and why a dictation
// failed. Delete this file when timing/ defines them.
enum class PhaseStopCause { keyUp, handsFree, bar, silence, maxDuration, timer, monitor, replay };
enum class FailureClass { stt, provider, insertion, sleep, monitor, other };
