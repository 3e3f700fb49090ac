// The walkthrough's window from its first step to done, drawn off-screen
// at 2x in the light and dark looks at every step, and the setup guides.
#include "OnboardingViewFixture.h"

#include "hub/onboarding/OnboardingAudioMeter.h"
#include "hub/onboarding/OnboardingSheet.h"
#include "hub/onboarding/SetupGuideSheet.h"
#include "hub/onboarding/SetupGuideView.h"
#include "hub/onboarding/SetupSettingsExample.h"

#include "support/EventLoopPump.h"
#include "support/Snapshot.h"
#include "ui/type/FontLoader.h"

#include "product/L10n.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

void OnboardingViewFixture::dictate(const QString& text)
{
    view->practiceField()->setFocus();
    flow().setPracticeFocused(true);
    phase = Phase::recording;
    flow().phaseChanged(phase);
    phase = Phase::processing;
    flow().phaseChanged(phase);
    view->practiceField()->insertPlainText(text);
    ++insertions;
    lastInserted = text;
    flow().updatePracticeSuccess();
    phase = Phase::idle;
    flow().phaseChanged(phase);
}

namespace {

void prepareLook()
{
    FontLoader::registerBundledFonts();
    L10n::use(L10n::resourcesRoot(), u"en"_s);
}

::testing::AssertionResult matchesInBothLooks(QWidget& widget, const QString& name)
{
    // A rebuild's old content goes on the event loop, and the scroll area
    // sizes its page there too.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    for (Appearance look : {Appearance::light, Appearance::dark}) {
        const QString suffix = look == Appearance::light ? u"-light"_s : u"-dark"_s;
        ::testing::AssertionResult result = Snapshot::matches(Snapshot::render(widget, look), u"hub"_s, name + suffix);
        if (!result)
            return result;
    }
    return ::testing::AssertionSuccess();
}

template <typename Type>
Type* child(QWidget& parent, const QString& name)
{
    return parent.findChild<Type*>(name);
}

}

TEST(OnboardingViewTest, TheWalkthroughGoesFromTheFirstStepToDone)
{
    prepareLook();
    OnboardingViewFixture fixture;
    OnboardingView& view = *fixture.view;
    fixture.flow().appear();
    auto continueButton = [&view] { return child<QAbstractButton>(view, u"onboarding-continue"_s); };

    auto expectStep = [&](OnboardingStep step, const QString& name) {
        ASSERT_EQ(fixture.flow().step(), step);
        EXPECT_TRUE(matchesInBothLooks(view, u"onboarding-"_s + name));
    };

    expectStep(OnboardingStep::account, u"account"_s);
    continueButton()->click();
    expectStep(OnboardingStep::permissions, u"permissions"_s);
    continueButton()->click();
    ASSERT_EQ(fixture.flow().step(), OnboardingStep::microphone);
    EXPECT_TRUE(fixture.micTesting) << "the check runs on its step";
    EXPECT_FALSE(continueButton()->isEnabled());
    fixture.hearAudio();
    EXPECT_TRUE(continueButton()->isEnabled());
    expectStep(OnboardingStep::microphone, u"microphone"_s);
    continueButton()->click();
    ASSERT_EQ(fixture.flow().step(), OnboardingStep::shortcut);
    EXPECT_FALSE(continueButton()->isEnabled());
    fixture.pressTrigger();
    expectStep(OnboardingStep::shortcut, u"shortcut"_s);
    continueButton()->click();
    ASSERT_EQ(fixture.flow().step(), OnboardingStep::practice);
    fixture.dictate(u"Let’s meet at ten thirty."_s);
    EXPECT_TRUE(fixture.flow().attempt().practiceSucceeded);
    expectStep(OnboardingStep::practice, u"practice"_s);
    continueButton()->click();
    expectStep(OnboardingStep::ready, u"ready"_s);
    continueButton()->click();
    EXPECT_EQ(fixture.finished, 1);
    EXPECT_TRUE(fixture.settings.hasCompletedSetup());
}

TEST(OnboardingViewTest, ThePracticeFieldKeepsItsTextAndFocusAcrossRebuilds)
{
    prepareLook();
    OnboardingViewFixture fixture;
    fixture.view->show();
    fixture.flow().advance();
    fixture.flow().advance();
    fixture.hearAudio();
    fixture.flow().advance();
    fixture.pressTrigger();
    fixture.flow().advance();
    ASSERT_EQ(fixture.flow().step(), OnboardingStep::practice);
    QPlainTextEdit* field = fixture.view->practiceField();
    // Widgets added to a shown window appear on the next turn of the event loop.
    ASSERT_TRUE(pumpUntil([&] { return field->isVisible(); }));
    field->insertPlainText(u"Hello"_s);
    fixture.phase = OnboardingFlow::DictationPhase::recording;
    fixture.recordingSeconds = 3.7;
    fixture.flow().phaseChanged(fixture.phase);
    EXPECT_EQ(field->toPlainText(), u"Hello"_s);
    EXPECT_TRUE(pumpUntil([&] { return field->isVisible(); })) << "the rebuilt card holds the same field";
    auto* cancel = child<QAbstractButton>(*fixture.view, u"onboarding-practice-cancel"_s);
    ASSERT_TRUE(cancel);
    cancel->click();
    EXPECT_EQ(fixture.cancelled, QStringList{u"Practice cancelled"_s});
    fixture.view->hide();
}

TEST(OnboardingViewTest, TheAudioMeterFollowsTheLevel)
{
    struct Case {
        float level;
        bool running;
        double middle;
        double outer;
        bool lit;
    };
    const std::vector<Case> cases{
        {0.25f, true, 68, 29, true},      {0.9f, true, 68, 29, true},
        {0.005f, true, 9.2, 8.42, false}, {std::numeric_limits<float>::quiet_NaN(), true, 8, 8, false},
        {0.5f, false, 8, 8, false},
    };
    for (const Case& test : cases) {
        const double level = OnboardingAudioMeter::normalised(test.level, test.running);
        EXPECT_NEAR(OnboardingAudioMeter::barHeight(level, 9), test.middle, 0.01) << test.level;
        EXPECT_NEAR(OnboardingAudioMeter::barHeight(level, 0), test.outer, 0.01) << test.level;
        EXPECT_NEAR(OnboardingAudioMeter::barHeight(level, 18), test.outer, 0.01) << test.level;
        EXPECT_EQ(OnboardingAudioMeter::lit(level), test.lit) << test.level;
    }
}

TEST(OnboardingViewTest, EachSetupGuideShowsItsStepsDrawingAndOpenButton)
{
    prepareLook();
    for (SetupGuideKind kind : SetupGuideKinds::all()) {
        const QString raw = SetupGuideKinds::rawValue(kind);
        int dismissed = 0;
        SetupGuideSheet sheet(kind, false, [&dismissed] { ++dismissed; });
        sheet.resize(SetupGuideSheet::sheetSize);
        EXPECT_TRUE(matchesInBothLooks(sheet, u"setup-guide-"_s + raw)) << raw.toStdString();
        EXPECT_FALSE(child<QWidget>(sheet, u"setup-guide-open-"_s + raw)) << "the sheet's card has no button";
        auto* open = child<QAbstractButton>(sheet, u"onboarding-guide-open-"_s + raw);
        ASSERT_TRUE(open);
        EXPECT_EQ(open->text(), L10n::show(u"Open "_s + SetupGuideKinds::paneName(kind) + u" Settings"_s));
        for (int step = 1; step <= 3; ++step)
            EXPECT_TRUE(child<QWidget>(sheet, u"setup-guide-step-"_s + QString::number(step)));
        child<QAbstractButton>(sheet, u"onboarding-guide-done"_s)->click();
        EXPECT_EQ(dismissed, 1);
    }

    SetupSettingsExample normal(SetupGuideKind::accessibility, false);
    SetupSettingsExample enlarged(SetupGuideKind::accessibility, true);
    EXPECT_DOUBLE_EQ(enlarged.scale(), 1.2);
    EXPECT_TRUE(normal.testAttribute(Qt::WA_TransparentForMouseEvents)) << "an illustration takes no clicks";
    EXPECT_EQ(normal.accessibleName(),
              u"Example settings, Accessibility. Assistive technologies changes from off to on."_s);
}

TEST(OnboardingViewTest, AHelpLinkOpensItsGuideAndEscapeClosesItOnce)
{
    prepareLook();
    OnboardingViewFixture fixture(OnboardingFlow::optionsFromArguments(
        {u"--ui-test"_s, u"--setup-step"_s, u"permissions"_s, u"--setup-permissions-missing"_s}));
    fixture.view->show();
    auto* help = child<QAbstractButton>(*fixture.view, u"onboarding-help-accessibility"_s);
    ASSERT_TRUE(help);
    help->click();
    EXPECT_EQ(fixture.view->guide(), SetupGuideKind::accessibility);
    auto* sheet = fixture.view->findChild<OnboardingSheet*>();
    ASSERT_TRUE(sheet);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(sheet, &escape);
    EXPECT_FALSE(fixture.view->guide());
    pumpUntil([&] { return !fixture.view->findChild<OnboardingSheet*>(); });
    help = child<QAbstractButton>(*fixture.view, u"onboarding-help-accessibility"_s);
    help->click();
    EXPECT_EQ(fixture.view->guide(), SetupGuideKind::accessibility) << "it opens again";
    fixture.view->hide();
}
