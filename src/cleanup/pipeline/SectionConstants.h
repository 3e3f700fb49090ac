#pragma once
// Constants the parts of the sectioned cleanup share.
#include "core/time/Clock.h"

#include <QString>
#include <chrono>

namespace LongTextProcessing {
// The section limit in user-perceived characters.
inline constexpr int sectionCharacterLimit = 1800;
// The tier of a section the edit router kept local.
inline const QString vynLocalTier = QStringLiteral("local-clean(vyn)");
inline constexpr Clock::Duration interactiveVerifierDeadline = std::chrono::milliseconds(2500);
inline constexpr Clock::Duration repairMargin = std::chrono::milliseconds(500);
inline constexpr Clock::Duration minimumRepairTime = std::chrono::seconds(1);
inline constexpr Clock::Duration verifierRetryMargin = std::chrono::seconds(1);
// The client's own time limit sits this far behind a call's deadline, so
// the deadline, not the transport, ends the wait.
inline constexpr Clock::Duration clientTimeoutMargin = std::chrono::seconds(1);
}
