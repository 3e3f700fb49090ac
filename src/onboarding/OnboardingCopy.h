#pragma once
// Every sentence of the walkthrough that depends on its state, in English
// (the views look each one up whole): the step counter, each step's heading
// and sentence, the key and practice status lines, the footer's notices and
// button titles. Texts that embed a key name are composed here first, so the
// interface language sees one sentence.
#include "onboarding/OnboardingStep.h"

#include <QString>
#include <optional>

class TriggerKey;

namespace OnboardingCopy {

// "1 of 6 · Account" and its spoken form "Step 1 of 6, Account".
QString stepCounter(OnboardingStep step);
QString stepCounterLabel(OnboardingStep step);

// What the introduction column needs to know beyond the step.
struct IntroductionFacts {
    bool heardAudio = false;
    bool shortcutVerified = false;
    bool practiceSucceeded = false;
    QString triggerShortName;
};
QString heading(OnboardingStep step, const IntroductionFacts& facts);
QString sentence(OnboardingStep step, const IntroductionFacts& facts);
// The symbol above the heading.
QString symbol(OnboardingStep step);

// The permissions step's connection line and its data-use note.
QString connectionLine(bool usesAccount, bool usesHosted);
QString dataUseNote(bool usesHosted);

// The shortcut card.
QString keyDisplay(const TriggerKey& key);
QString keyCaption(const TriggerKey& key);
QString shortcutStatus(bool verified, bool keyDown);
// None: the listener works and the key was seen.
std::optional<QString> listenerProblem(bool accessibilityGranted, bool listenerRunning, bool verified);

// The practice card's status line.
enum class PracticeState { succeeded, recording, working, idleFocused, idleUnfocused };
QString practiceStatus(PracticeState state, double recordingSeconds, const QString& triggerShortName);
QString practiceSymbol(PracticeState state);

// The footer.
struct RecoveryNotice {
    QString message;
    QString action;
    OnboardingStep step;
    bool operator==(const RecoveryNotice&) const = default;
};
struct FooterFacts {
    bool micAuthorised = false;
    bool axGranted = false;
    bool heardAudio = false;
    bool listenerRunning = false;
    bool shortcutVerified = false;
};
std::optional<RecoveryNotice> recoveryNotice(OnboardingStep step, const FooterFacts& facts);
QString primaryTitle(OnboardingStep step);

}
