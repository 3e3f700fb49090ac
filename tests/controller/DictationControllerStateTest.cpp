// The controller as a whole: its construction, published values and the
// small decisions it makes from its state.
#include "ControllerHarness.h"

#include "controller/DictationController.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Phase = DictationController::Phase;

TEST(DictationControllerStateTest, FreshControllerIsIdleAndReady)
{
    ControllerHarness h;
    const auto controller = h.make();
    EXPECT_EQ(controller->phase(), Phase::idle);
    EXPECT_EQ(controller->statusLine(), u"Ready"_s);
    EXPECT_FALSE(controller->isBusy());
    EXPECT_FALSE(controller->hasWarmSession());
    EXPECT_FALSE(controller->isWarmBlocked());
    EXPECT_EQ(controller->currentJobForChecks().sequence, 0);
    EXPECT_EQ(controller->overlay().state(), OverlayState::idle());
    // A session factory rules out the live network monitor.
    EXPECT_EQ(controller->networkPath(), nullptr);
}

TEST(DictationControllerStateTest, TargetCaptureWaitIsClampedToOneSecond)
{
    using std::chrono::milliseconds;
    const std::pair<Clock::Duration, Clock::Duration> rows[] = {
        {milliseconds(5000), milliseconds(1000)},
        {milliseconds(-1000), milliseconds(0)},
        {milliseconds(250), milliseconds(250)},
    };
    for (const auto& [given, stored] : rows) {
        ControllerHarness h;
        auto setup = h.setup();
        setup.targetCaptureWaitTimeout = given;
        EXPECT_EQ(h.make(std::move(setup))->targetCaptureWaitTimeout(), stored);
    }
}

TEST(DictationControllerStateTest, InjectedTargetReaderReplacesTheLiveReaders)
{
    ControllerHarness h;
    const auto injected = h.make();
    EXPECT_TRUE(injected->seams().insertionTargetReader);
    EXPECT_FALSE(injected->seams().targetEnricher);
    EXPECT_FALSE(injected->seams().targetWindowContextReader);

    auto setup = h.setup();
    setup.seams.targetReader = nullptr;
    const auto live = h.make(std::move(setup));
    EXPECT_FALSE(live->seams().insertionTargetReader);
    EXPECT_TRUE(live->seams().targetReader);
    EXPECT_TRUE(live->seams().targetEnricher);
    EXPECT_TRUE(live->seams().targetWindowContextReader);
}

TEST(DictationControllerStateTest, EveryWriteOfAPublishedValueNotifies)
{
    ControllerHarness h;
    const auto controller = h.make();
    QSignalSpy status(controller.get(), &DictationController::statusLineChanged);
    QSignalSpy error(controller.get(), &DictationController::lastErrorChanged);
    controller->setStatusLine(u"Ready"_s);
    controller->setStatusLine(u"Ready"_s);
    controller->setLastError(u"x"_s);
    EXPECT_EQ(status.count(), 2);
    EXPECT_EQ(error.count(), 1);
    EXPECT_EQ(controller->property("statusLine").toString(), u"Ready"_s);
}

TEST(DictationControllerStateTest, LeavingRecordingPutsOtherAudioBack)
{
    ControllerHarness h;
    const auto controller = h.make();
    const struct {
        Phase from;
        Phase to;
        int restores;
    } rows[] = {
        {Phase::idle, Phase::recording, 0},      {Phase::recording, Phase::recording, 0},
        {Phase::recording, Phase::finishing, 1}, {Phase::finishing, Phase::processing, 0},
        {Phase::processing, Phase::idle, 0},     {Phase::recording, Phase::idle, 1},
    };
    for (const auto& row : rows) {
        controller->setPhase(row.from);
        h.ducker->restores = 0;
        controller->setPhase(row.to);
        EXPECT_EQ(h.ducker->restores, row.restores) << DictationController::rawValue(row.from).toStdString() << " -> "
                                                    << DictationController::rawValue(row.to).toStdString();
    }
}

TEST(DictationControllerStateTest, PasteLastShortcutRules)
{
    const struct {
        const char* name;
        std::optional<bool> enabledOverride;
        bool setting;
        std::optional<QString> history;
        QString frontmost;
        bool available;
    } rows[] = {
        {"override off wins over the setting", false, true, u"text"_s, {}, false},
        {"override on wins over the setting", true, false, u"text"_s, {}, true},
        {"nothing to paste", std::nullopt, true, std::nullopt, {}, false},
        {"history text", std::nullopt, true, u"text"_s, {}, true},
        {"left to the word processor", std::nullopt, true, u"text"_s, u"com.microsoft.Word"_s, false},
    };
    for (const auto& row : rows) {
        ControllerHarness h;
        auto setup = h.setup();
        setup.seams.pasteLastEnabledOverride = row.enabledOverride;
        setup.seams.historyLastText = [text = row.history] { return text; };
        setup.seams.frontmostBundleIDReader = [front = row.frontmost]() -> std::optional<QString> { return front; };
        h.settings.setPasteLastShortcut(row.setting);
        const auto controller = h.make(std::move(setup));
        EXPECT_EQ(controller->canPasteLastFromShortcut(), row.available) << row.name;
    }

    // A result card on the bar is something to paste even without any history.
    ControllerHarness h;
    auto setup = h.setup();
    setup.seams.historyLastText = [] { return std::optional<QString>(); };
    const auto controller = h.make(std::move(setup));
    controller->overlay().setState(OverlayState::result(u"card"_s));
    EXPECT_TRUE(controller->canPasteLastFromShortcut());
    controller->overlay().setState(OverlayState::error(u"t"_s, u"m"_s));
    EXPECT_FALSE(controller->canPasteLastFromShortcut());
}
