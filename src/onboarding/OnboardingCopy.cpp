#include "onboarding/OnboardingCopy.h"

#include "product/TriggerKey.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace OnboardingCopy {

QString stepCounter(OnboardingStep step)
{
    return QString::number(OnboardingSteps::raw(step) + 1) + u" of "_s + QString::number(OnboardingSteps::count)
        + u" · "_s + OnboardingSteps::title(step);
}

QString stepCounterLabel(OnboardingStep step)
{
    return u"Step "_s + QString::number(OnboardingSteps::raw(step) + 1) + u" of "_s
        + QString::number(OnboardingSteps::count) + u", "_s + OnboardingSteps::title(step);
}

QString heading(OnboardingStep step, const IntroductionFacts& facts)
{
    switch (step) {
    case OnboardingStep::account:
        return u"Your voice. Your Talvenora account."_s;
    case OnboardingStep::permissions:
        return u"A couple of permissions. Then your voice."_s;
    case OnboardingStep::microphone:
        return facts.heardAudio ? u"Your microphone is working."_s : u"Let’s hear you."_s;
    case OnboardingStep::shortcut:
        return facts.shortcutVerified ? u"That’s your shortcut."_s
                                      : u"Press "_s + facts.triggerShortName + u" to try it."_s;
    case OnboardingStep::practice:
        return facts.practiceSucceeded ? u"Your words are right here."_s : u"Say your first message."_s;
    case OnboardingStep::ready:
        return u"Ready where you write."_s;
    }
    return {};
}

QString sentence(OnboardingStep step, const IntroductionFacts& facts)
{
    switch (step) {
    case OnboardingStep::account:
        return u"Sign in or create an account to start dictating. No provider API key is needed."_s;
    case OnboardingStep::permissions:
        // This desktop asks once for each, in its own settings.
        return u"Your desktop needs these switched on once. We’ll guide you through each one."_s;
    case OnboardingStep::microphone:
        return facts.heardAudio ? u"We received audio from the selected microphone."_s
                                : u"Speak normally and watch the level move."_s;
    case OnboardingStep::shortcut:
        return u"Press and release the key once. We’ll try a real dictation in the next step."_s;
    case OnboardingStep::practice:
        return facts.practiceSucceeded ? u"This was inserted into a real text field. You can edit it as usual."_s
                                       : u"Click the message field, use your shortcut, and speak naturally."_s;
    case OnboardingStep::ready:
        return u"Open a message, note or document. Click where you want your words to go."_s;
    }
    return {};
}

QString symbol(OnboardingStep step)
{
    switch (step) {
    case OnboardingStep::account:
        return u"person.crop.circle"_s;
    case OnboardingStep::permissions:
        return u"hand.raised"_s;
    case OnboardingStep::microphone:
        return u"mic"_s;
    case OnboardingStep::shortcut:
        return u"keyboard"_s;
    case OnboardingStep::practice:
        return u"text.bubble"_s;
    case OnboardingStep::ready:
        return u"checkmark.circle"_s;
    }
    return {};
}

QString connectionLine(bool usesAccount, bool usesHosted)
{
    if (usesAccount)
        return u"Sign in to Talvenora to dictate."_s;
    return usesHosted ? u"No account or API key to set up."_s : u"Use your own API key."_s;
}

QString dataUseNote(bool usesHosted)
{
    return usesHosted ? u"Online dictation sends audio and text to the processing service. Your microphone is used "
                        u"when you start a recording or this setup check."_s
                      : u"Online dictation sends audio and text directly to your selected providers. Your microphone "
                        u"is used when you start a recording or this setup check."_s;
}

QString keyDisplay(const TriggerKey& key)
{
    // PC keyboards have no globe key: every trigger shows its own name.
    return key.shortName();
}

QString keyCaption(const TriggerKey& key)
{
    // The default trigger is Right Control on a PC keyboard.
    return key == TriggerKey::fn ? u"Bottom-right of your keyboard"_s : u"Your dictation shortcut"_s;
}

QString shortcutStatus(bool verified, bool keyDown)
{
    if (verified)
        return u"Shortcut detected"_s;
    return keyDown ? u"Now release the key"_s : u"Press and release the key once"_s;
}

std::optional<QString> listenerProblem(bool accessibilityGranted, bool listenerRunning, bool verified)
{
    if (listenerRunning && verified)
        return std::nullopt;
    if (!accessibilityGranted)
        return u"Accessibility access is unavailable. Check it in your desktop’s settings, then return here."_s;
    if (!listenerRunning)
        return u"Accessibility is allowed, but the keyboard listener could not connect."_s;
    return u"If pressing the key isn’t detected, reconnect the keyboard listener and try again."_s;
}

QString practiceStatus(PracticeState state, double recordingSeconds, const QString& triggerShortName)
{
    switch (state) {
    case PracticeState::succeeded:
        return u"Dictation inserted successfully"_s;
    case PracticeState::recording:
        return u"Listening · "_s + QString::number(qint64(std::trunc(std::max(0.0, recordingSeconds)))) + u"s"_s;
    case PracticeState::working:
        return u"Turning your words into text…"_s;
    case PracticeState::idleFocused:
        return u"Press "_s + triggerShortName + u" when you’re ready."_s;
    case PracticeState::idleUnfocused:
        return u"Click the field first, then press "_s + triggerShortName + u"."_s;
    }
    return {};
}

QString practiceSymbol(PracticeState state)
{
    switch (state) {
    case PracticeState::succeeded:
        return u"checkmark.circle.fill"_s;
    case PracticeState::recording:
        return u"mic.fill"_s;
    default:
        return u"waveform"_s;
    }
}

std::optional<RecoveryNotice> recoveryNotice(OnboardingStep step, const FooterFacts& facts)
{
    if (step >= OnboardingStep::microphone && !(facts.micAuthorised && facts.axGranted))
        return RecoveryNotice{u"A required permission is no longer allowed."_s, u"Check permissions"_s,
                              OnboardingStep::permissions};
    if (step >= OnboardingStep::shortcut && !facts.heardAudio)
        return RecoveryNotice{u"Let’s check this microphone before continuing."_s, u"Check microphone"_s,
                              OnboardingStep::microphone};
    if (step >= OnboardingStep::practice && !(facts.listenerRunning && facts.shortcutVerified))
        return RecoveryNotice{u"Your shortcut needs to be checked again."_s, u"Check shortcut"_s,
                              OnboardingStep::shortcut};
    return std::nullopt;
}

QString primaryTitle(OnboardingStep step)
{
    switch (step) {
    case OnboardingStep::account:
        return u"Set up permissions"_s;
    case OnboardingStep::permissions:
        return u"Check microphone"_s;
    case OnboardingStep::microphone:
        return u"Check shortcut"_s;
    case OnboardingStep::shortcut:
        return u"Try dictation"_s;
    case OnboardingStep::practice:
        return u"Continue"_s;
    case OnboardingStep::ready:
        return u"Start using Talvenora Quive"_s;
    }
    return {};
}

}
