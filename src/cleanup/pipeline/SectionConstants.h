#pragma once
// Constants the parts of the sectioned cleanup share.
#include <QString>

namespace LongTextProcessing {
// The section limit in user-perceived characters.
inline constexpr int sectionCharacterLimit = 1800;
// The tier of a section the edit router kept local.
inline const QString vynLocalTier = QStringLiteral("local-clean(vyn)");
// Seconds.
inline constexpr double interactiveVerifierDeadline = 2.5;
inline constexpr double repairMargin = 0.5;
inline constexpr double minimumRepairTime = 1.0;
inline constexpr double verifierRetryMargin = 1.0;
// The client's own time limit sits this far behind a call's deadline, so
// the deadline, not the transport, ends the wait.
inline constexpr double clientTimeoutMargin = 1.0;
}
