#pragma once
// The walkthrough's six steps in their order, and how a step is named on
// screen and on the command line of interface tests.
#include <QString>
#include <optional>

enum class OnboardingStep { account = 0, permissions, microphone, shortcut, practice, ready };

namespace OnboardingSteps {
inline constexpr int count = 6;

// Only 0 to 5 name a step.
std::optional<OnboardingStep> fromRaw(int raw);
inline int raw(OnboardingStep step)
{
    return int(step);
}
// The English title ("Account", then the product's step titles).
QString title(OnboardingStep step);
// The step an interface test asks for with "--setup-step <value>"; an
// unknown value means the first step.
OnboardingStep fromSetupOption(const QString& value);
// The step before (none on the first) and after (none on the last).
std::optional<OnboardingStep> previous(OnboardingStep step);
std::optional<OnboardingStep> next(OnboardingStep step);
}
