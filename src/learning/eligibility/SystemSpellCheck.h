#pragma once
// The classifier's spell check as the application passes it: the system's
// installed dictionaries (SpellChecker of platform).
#include "learning/eligibility/CorrectionEligibility.h"

namespace SystemSpellCheck {
CorrectionEligibility::KnownWord knownWord();
}
