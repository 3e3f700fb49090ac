// The walkthrough's state-dependent sentences and the setup guides' table.
#include "onboarding/OnboardingCopy.h"
#include "onboarding/SetupGuideKind.h"

#include "product/TriggerKey.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Step = OnboardingStep;

TEST(OnboardingCopyTest, TheFooterOffersTheWayBackToTheFirstLostEvidence)
{
    using Facts = OnboardingCopy::FooterFacts;
    const Facts all{.micAuthorised = true,
                    .axGranted = true,
                    .heardAudio = true,
                    .listenerRunning = true,
                    .shortcutVerified = true};
    Facts noPermission = all;
    noPermission.axGranted = false;
    noPermission.heardAudio = false;
    Facts unheard = all;
    unheard.heardAudio = false;
    Facts unverified = all;
    unverified.shortcutVerified = false;
    struct Case {
        Step step;
        Facts facts;
        std::optional<Step> goesTo;
    };
    const std::vector<Case> cases{
        {Step::permissions, noPermission, std::nullopt},   {Step::microphone, noPermission, Step::permissions},
        {Step::shortcut, noPermission, Step::permissions}, {Step::microphone, unheard, std::nullopt},
        {Step::shortcut, unheard, Step::microphone},       {Step::shortcut, unverified, std::nullopt},
        {Step::practice, unverified, Step::shortcut},      {Step::ready, all, std::nullopt},
    };
    for (const Case& test : cases) {
        const auto notice = OnboardingCopy::recoveryNotice(test.step, test.facts);
        EXPECT_EQ(notice ? std::optional(notice->step) : std::nullopt, test.goesTo) << int(test.step);
    }
    EXPECT_EQ(OnboardingCopy::recoveryNotice(Step::practice, unverified)->message,
              u"Your shortcut needs to be checked again."_s);
}

TEST(OnboardingCopyTest, SentencesNameTheStepAndTheKey)
{
    EXPECT_EQ(OnboardingCopy::stepCounter(Step::account), u"1 of 6 · Account"_s);
    EXPECT_EQ(OnboardingCopy::stepCounterLabel(Step::practice), u"Step 5 of 6, Try it"_s);
    const OnboardingCopy::IntroductionFacts unverified{.triggerShortName = TriggerKey::fn.shortName()};
    EXPECT_EQ(OnboardingCopy::heading(Step::shortcut, unverified), u"Press right ⌃ to try it."_s);
    EXPECT_EQ(OnboardingCopy::practiceStatus(OnboardingCopy::PracticeState::recording, 3.7, u"Fn"_s),
              u"Listening · 3s"_s);
    EXPECT_EQ(OnboardingCopy::practiceStatus(OnboardingCopy::PracticeState::idleUnfocused, 0, u"Fn"_s),
              u"Click the field first, then press Fn."_s);
    EXPECT_EQ(OnboardingCopy::keyDisplay(TriggerKey::rightOption), TriggerKey::rightOption.shortName());
    EXPECT_FALSE(OnboardingCopy::listenerProblem(true, true, true));
    EXPECT_EQ(*OnboardingCopy::listenerProblem(true, false, true),
              u"Accessibility is allowed, but the keyboard listener could not connect."_s);
}

TEST(OnboardingCopyTest, EachGuideKindHasItsRawValueThreeStepsAndAPage)
{
    for (SetupGuideKind kind : SetupGuideKinds::all()) {
        const QString raw = SetupGuideKinds::rawValue(kind);
        EXPECT_EQ(SetupGuideKinds::fromRaw(raw), kind);
        EXPECT_FALSE(SetupGuideKinds::fromRaw(raw.toUpper())) << "case matters";
        EXPECT_EQ(SetupGuideKinds::steps(kind).size(), 3);
        EXPECT_EQ(SetupGuideKinds::localizationFixtureCopy(kind).size(), 8);
    }
    EXPECT_FALSE(SetupGuideKinds::fromRaw({}));
    EXPECT_EQ(SetupGuideKinds::pane(SetupGuideKind::microphone), Permissions::Pane::microphone);
    EXPECT_EQ(SetupGuideKinds::openButtonTitle(SetupGuideKind::microphone), u"Open Sound Settings"_s);
    const QStringList copy = SetupGuideKinds::localizationFixtureCopy(SetupGuideKind::inputMonitoring);
    EXPECT_EQ(copy.first(), u"Allow the keyboard shortcut"_s);
    EXPECT_EQ(copy.last(), u"Then return here and try your shortcut again."_s);
    EXPECT_EQ(SetupGuideKinds::stepLabel(2, SetupGuideKinds::steps(SetupGuideKind::microphone)[1]),
              u"Step 2. Choose and unmute your microphone. Select the microphone you speak into and switch its input "
              u"on."_s);
}
