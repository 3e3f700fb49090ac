#include "onboarding/OnboardingStep.h"

#include "product/SharedProduct.h"

using namespace Qt::StringLiterals;

namespace OnboardingSteps {

std::optional<OnboardingStep> fromRaw(int raw)
{
    if (raw < 0 || raw >= count)
        return std::nullopt;
    return OnboardingStep(raw);
}

QString title(OnboardingStep step)
{
    if (step == OnboardingStep::account)
        return u"Account"_s;
    return SharedProduct::onboardingSteps().value(raw(step) - 1);
}

OnboardingStep fromSetupOption(const QString& value)
{
    if (value == u"permissions")
        return OnboardingStep::permissions;
    if (value == u"microphone")
        return OnboardingStep::microphone;
    if (value == u"shortcut" || value == u"fnKey" || value == u"inputMonitoring")
        return OnboardingStep::shortcut;
    if (value == u"practice")
        return OnboardingStep::practice;
    if (value == u"ready")
        return OnboardingStep::ready;
    return OnboardingStep::account;
}

std::optional<OnboardingStep> previous(OnboardingStep step)
{
    return fromRaw(raw(step) - 1);
}

std::optional<OnboardingStep> next(OnboardingStep step)
{
    return fromRaw(raw(step) + 1);
}

}
