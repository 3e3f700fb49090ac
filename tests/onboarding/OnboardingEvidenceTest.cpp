// The walkthrough's evidence rules: heard audio, a practice dictation that
// landed in the field, the attempt that drops what the machine no longer
// supports, and the account step's auto-advance.
#include "onboarding/OnboardingAccountAutoAdvance.h"
#include "onboarding/OnboardingAttempt.h"
#include "onboarding/OnboardingPracticeEvidence.h"

#include "core/time/VirtualClock.h"

#include <gtest/gtest.h>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

OnboardingAttempt::Configuration configuration(QString microphone = u"systemDefault"_s,
                                               std::optional<uint32_t> device = 7, QString shortcut = u"fn"_s,
                                               bool microphoneAllowed = true, bool accessibilityAllowed = true)
{
    return {.microphone = std::move(microphone),
            .inputDeviceID = device,
            .shortcut = std::move(shortcut),
            .microphoneAllowed = microphoneAllowed,
            .accessibilityAllowed = accessibilityAllowed};
}

// An attempt with audio heard and practice done under the default configuration.
OnboardingAttempt provenAttempt()
{
    OnboardingAttempt attempt;
    EXPECT_FALSE(attempt.refresh(configuration(), true));
    for (int sample = 0; sample < 3; ++sample)
        attempt.microphone.receive(0.5f, true);
    attempt.practiceSucceeded = true;
    return attempt;
}

}

TEST(OnboardingEvidenceTest, AudioCountsAsHeardAfterThreeAudibleSamplesInARow)
{
    struct Case {
        const char* name;
        std::vector<std::pair<float, bool>> samples; // level, testing
        bool heard;
    };
    const std::vector<Case> cases{
        {"three audible", {{0.5f, true}, {0.5f, true}, {0.5f, true}}, true},
        {"silence restarts the run", {{0.5f, true}, {0.0f, true}, {0.5f, true}, {0.5f, true}}, false},
        {"exactly the threshold is silence", {{0.5f, true}, {0.04f, true}, {0.5f, true}, {0.5f, true}}, false},
        {"invalid levels neither count nor break",
         {{0.5f, true}, {notANumber, true}, {1.5f, true}, {-0.2f, true}, {0.5f, true}, {0.5f, true}},
         true},
        {"samples without a running test are ignored",
         {{0.5f, true}, {0.0f, false}, {0.5f, false}, {0.5f, true}, {0.5f, true}},
         true},
        {"nothing heard while not testing", {{0.9f, false}, {0.9f, false}, {0.9f, false}}, false},
    };
    for (const Case& test : cases) {
        OnboardingMicrophoneEvidence evidence;
        for (const auto& [level, testing] : test.samples)
            evidence.receive(level, testing);
        EXPECT_EQ(evidence.heardAudio(), test.heard) << test.name;
    }

    OnboardingMicrophoneEvidence heard;
    for (int sample = 0; sample < 3; ++sample)
        heard.receive(0.3f, true);
    heard.receive(0.0f, true);
    EXPECT_TRUE(heard.heardAudio()) << "later silence keeps the proof";
    heard.reset();
    EXPECT_EQ(heard, OnboardingMicrophoneEvidence());
}

TEST(OnboardingEvidenceTest, PracticeCountsOnlyForADictationThatLandedInTheField)
{
    struct Case {
        const char* name;
        bool focused;
        int finishing;
        int count;
        std::optional<QString> inserted;
        QString field;
        bool succeeded;
    };
    const QString before = u"Previous message."_s;
    const std::vector<Case> cases{
        {"inserted into the field", true, 0, 4, u"  Hello. 你好。\n"_s, u"Previous message. Hello. 你好。"_s, true},
        {"typed by hand: the count did not move", true, 0, 3, u"Hello."_s, u"Previous message. Hello."_s, false},
        {"began unfocused", false, 0, 4, u"Hello."_s, u"Previous message. Hello."_s, false},
        {"an earlier dictation was finishing", true, 1, 4, u"Hello."_s, u"Previous message. Hello."_s, false},
        {"the field did not change", true, 0, 4, u"Previous"_s, before, false},
        {"nothing inserted", true, 0, 4, std::nullopt, u"Previous message. Hello."_s, false},
        {"only whitespace inserted", true, 0, 4, u" \n "_s, u"Previous message. "_s, false},
        {"inserted elsewhere", true, 0, 4, u"Goodbye."_s, u"Previous message. Hello."_s, false},
    };
    for (const Case& test : cases) {
        OnboardingPracticeEvidence evidence;
        evidence.begin(test.focused, 3, before, test.finishing);
        EXPECT_EQ(evidence.succeeded(test.count, test.inserted, test.field), test.succeeded) << test.name;
    }
    EXPECT_FALSE(OnboardingPracticeEvidence().succeeded(1, u"a"_s, u"a"_s)) << "no recording began";
}

TEST(OnboardingEvidenceTest, TheAttemptDropsWhatTheNewConfigurationNoLongerSupports)
{
    struct Case {
        const char* name;
        OnboardingAttempt::Configuration next;
        bool listenerRunning;
        bool heard;
        bool practice;
        bool withdraw;
    };
    const std::vector<Case> cases{
        {"unchanged", configuration(), true, true, true, false},
        {"another device", configuration(u"systemDefault"_s, 8), true, false, false, false},
        {"device lost", configuration(u"systemDefault"_s, std::nullopt), true, false, false, false},
        {"another preference, same device", configuration(u"builtIn"_s, 7), true, false, false, false},
        {"another trigger key", configuration(u"systemDefault"_s, 7, u"rightOption"_s), true, true, false, true},
        {"microphone withdrawn", configuration(u"systemDefault"_s, 7, u"fn"_s, false), true, false, false, false},
        {"accessibility withdrawn", configuration(u"systemDefault"_s, 7, u"fn"_s, true, false), true, true, false,
         true},
        {"listener stopped", configuration(), false, true, false, true},
    };
    for (const Case& test : cases) {
        OnboardingAttempt attempt = provenAttempt();
        EXPECT_EQ(attempt.refresh(test.next, test.listenerRunning), test.withdraw) << test.name;
        EXPECT_EQ(attempt.microphone.heardAudio(), test.heard) << test.name;
        EXPECT_EQ(attempt.practiceSucceeded, test.practice) << test.name;
    }

    OnboardingAttempt restored = provenAttempt();
    restored.refresh(configuration(u"systemDefault"_s, 7, u"fn"_s, false), true);
    EXPECT_FALSE(restored.refresh(configuration(), true));
    EXPECT_FALSE(restored.microphone.heardAudio()) << "a restored permission restores nothing";

    OnboardingAttempt first;
    EXPECT_TRUE(first.refresh(configuration(), false)) << "the first refresh still reports a stopped listener";
}

TEST(OnboardingEvidenceTest, FinishingNeedsAllFourPiecesButNotTheConnection)
{
    const OnboardingAttempt proven = provenAttempt();
    EXPECT_TRUE(proven.canFinish(true, true));
    EXPECT_FALSE(proven.canFinish(false, true));
    EXPECT_FALSE(proven.canFinish(true, false));
    OnboardingAttempt noPractice = proven;
    noPractice.practiceSucceeded = false;
    EXPECT_FALSE(noPractice.canFinish(true, true));
    OnboardingAttempt unheard = proven;
    unheard.microphone.reset();
    EXPECT_FALSE(unheard.canFinish(true, true));
}

TEST(OnboardingEvidenceTest, OnlyTheNewestSignInOnTheAccountStepAdvancesOnceAfterThePause)
{
    using std::chrono::milliseconds;
    struct Case {
        const char* name;
        std::function<void(OnboardingAccountAutoAdvance&, std::function<void()>)> act;
        int advances;
    };
    const std::vector<Case> cases{
        {"fresh sign-in", [](auto& auto_, auto advance) { auto_.signInChanged(false, true, true, advance); }, 1},
        {"already signed in", [](auto& auto_, auto advance) { auto_.signInChanged(true, true, true, advance); }, 0},
        {"sign-in failed", [](auto& auto_, auto advance) { auto_.signInChanged(false, false, true, advance); }, 0},
        {"on another step", [](auto& auto_, auto advance) { auto_.signInChanged(false, true, false, advance); }, 0},
        {"cancelled during the pause",
         [](auto& auto_, auto advance) {
             auto_.signInChanged(false, true, true, advance);
             auto_.cancel();
         },
         0},
        {"signed out during the pause",
         [](auto& auto_, auto advance) {
             auto_.signInChanged(false, true, true, advance);
             auto_.signInChanged(true, false, true, advance);
         },
         0},
        {"two sign-ins in a row",
         [](auto& auto_, auto advance) {
             auto_.signInChanged(false, true, true, advance);
             auto_.signInChanged(false, true, true, advance);
         },
         1},
    };
    for (const Case& test : cases) {
        VirtualClock clock;
        OnboardingAccountAutoAdvance autoAdvance(&clock);
        EXPECT_EQ(autoAdvance.delay(), milliseconds(1200));
        int advances = 0;
        test.act(autoAdvance, [&advances] { ++advances; });
        clock.advance(milliseconds(1199));
        EXPECT_EQ(advances, 0) << test.name << ": not before the pause";
        clock.advance(milliseconds(10'000));
        EXPECT_EQ(advances, test.advances) << test.name;
        EXPECT_FALSE(autoAdvance.isPending()) << test.name;
    }

    VirtualClock clock;
    int advances = 0;
    {
        OnboardingAccountAutoAdvance gone(&clock);
        gone.signInChanged(false, true, true, [&advances] { ++advances; });
    }
    clock.advance(milliseconds(2000));
    EXPECT_EQ(advances, 0) << "the window went away";
}
