// The update flow's decisions: install tickets and the idle clock, phase
// transitions and their texts, and the relaunch gate's at-most-once delivery.
#include "app/updates/StagedUpdateState.h"
#include "app/updates/UpdateRelaunchGate.h"

#include <gtest/gtest.h>

using Phase = StagedUpdateState::Phase;
using Intent = StagedUpdateState::Intent;
using Outcome = StagedUpdateState::Outcome;

using namespace std::chrono_literals;

namespace {

// Staged at uptime 100, automatic install on, nothing busy.
StagedUpdateState stagedAt100(int* runs = nullptr)
{
    StagedUpdateState state;
    state.setAutomaticInstallEnabled(true, 0s);
    state.stage(QStringLiteral("1.4"), 100s, [runs] {
        if (runs)
            ++*runs;
    });
    return state;
}

}

TEST(StagedUpdateStateTest, AnAutomaticTicketWaitsForFifteenIdleSeconds)
{
    auto state = stagedAt100();
    EXPECT_FALSE(state.takeInstallation(114900ms, false));
    EXPECT_FALSE(state.queued);
    const auto ticket = state.takeInstallation(115s, false);
    ASSERT_TRUE(ticket);
    EXPECT_EQ(ticket->intent, Intent::automatic);
    EXPECT_TRUE(state.queued);
    EXPECT_FALSE(state.takeInstallation(116s, false)) << "one ticket at a time";
}

TEST(StagedUpdateStateTest, TheIdleClockRestartsOnlyWhenTheIdleStateChanges)
{
    auto state = stagedAt100();
    state.setContext(false, false, false, false, 105s);
    EXPECT_EQ(state.idleSince, 100s) << "an identical idle context keeps the interval";
    state.setContext(true, false, false, false, 106s);
    EXPECT_FALSE(state.idleSince);
    state.setContext(false, false, false, false, 110s);
    EXPECT_EQ(state.idleSince, 110s);
    EXPECT_FALSE(state.takeInstallation(124900ms, false));
    EXPECT_TRUE(state.takeInstallation(125s, false));
}

TEST(StagedUpdateStateTest, WhatBlocksAutomaticAndUserTickets)
{
    struct Case {
        const char* name;
        bool automaticEnabled, settingsVisible, dictation, presentation, editing;
        bool automaticTicket, userTicket, relaunchNowAutomatic;
    };
    const Case cases[] = {
        {"nothing busy", true, false, false, false, false, true, true, true},
        {"automatic install off", false, false, false, false, false, false, true, false},
        {"settings visible", true, true, false, false, false, false, true, false},
        {"dictation", true, false, true, false, false, false, false, false},
        {"result card", true, false, false, true, false, false, false, false},
        {"unsaved edit", true, false, false, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto automatic = stagedAt100();
        automatic.setAutomaticInstallEnabled(c.automaticEnabled, 100s);
        automatic.setContext(c.dictation, c.presentation, c.settingsVisible, c.editing, 100s);
        auto user = automatic;
        EXPECT_EQ(automatic.takeInstallation(200s, false).has_value(), c.automaticTicket);
        EXPECT_EQ(automatic.canRelaunchNow(), c.relaunchNowAutomatic);
        const auto ticket = user.takeInstallation(200s, true);
        EXPECT_EQ(ticket.has_value(), c.userTicket);
        if (ticket) {
            EXPECT_EQ(ticket->intent, Intent::user);
        }
    }
}

TEST(StagedUpdateStateTest, ATicketIsRedeemedOnceAndOnlyIfNothingChangedInBetween)
{
    int runs = 0;
    auto state = stagedAt100(&runs);
    auto ticket = state.takeInstallation(115s, false);
    ASSERT_TRUE(ticket);
    state.setContext(false, true, false, false, 116s);
    EXPECT_FALSE(state.prepareInstallation(*ticket, 116s));
    EXPECT_FALSE(state.queued);
    EXPECT_TRUE(state.hasStagedInstall());
    EXPECT_FALSE(state.prepareInstallation(*ticket, 116s)) << "a second redemption";

    // A ticket from before a newer stage is refused; the new handler stays.
    auto fresh = stagedAt100(&runs);
    auto old = fresh.takeInstallation(200s, true);
    fresh.stage(QStringLiteral("1.5"), 201s, [&runs] { runs += 10; });
    EXPECT_FALSE(fresh.prepareInstallation(*old, 202s));
    EXPECT_TRUE(fresh.hasStagedInstall());

    auto good = fresh.takeInstallation(202s, true);
    const auto handler = fresh.prepareInstallation(*good, 202s);
    ASSERT_TRUE(handler);
    handler();
    EXPECT_EQ(runs, 10);
    EXPECT_EQ(fresh.phase, Phase::installing);
    EXPECT_EQ(fresh.intent, Intent::user);
    EXPECT_TRUE(fresh.inFlight);
}

TEST(StagedUpdateStateTest, PhasesAndTheirTexts)
{
    StagedUpdateState state;
    EXPECT_EQ(state.statusText(), u"Updates are checked securely in the background.");
    state.beginCheck();
    EXPECT_EQ(state.statusText(), u"Checking for updates…");
    state.finish(Outcome::completed, std::nullopt);
    EXPECT_EQ(state.phase, Phase::finished);
    EXPECT_EQ(state.statusText(), u"Update check completed.");

    state.found(QStringLiteral("1.4"));
    EXPECT_EQ(state.statusText(), u"Version 1.4 is available. Choose Check for updates to download it.");
    state.finish(Outcome::completed, std::nullopt);
    EXPECT_EQ(state.phase, Phase::available) << "a cycle without error keeps what it found";
    state.downloading(QStringLiteral("1.4"));
    EXPECT_EQ(state.statusText(), u"Downloading version 1.4…");
    state.downloaded(QStringLiteral("1.4"));
    EXPECT_EQ(state.statusText(), u"Version 1.4 is downloaded. Preparing installation…");
    state.finish(Outcome::upToDate, std::nullopt);
    EXPECT_FALSE(state.version);
    EXPECT_EQ(state.statusText(), u"You're up to date.");

    // Nothing moves a staged update backwards.
    auto staged = stagedAt100();
    staged.beginCheck();
    staged.found(QStringLiteral("1.3"));
    EXPECT_EQ(staged.phase, Phase::ready);
    EXPECT_EQ(staged.version, QStringLiteral("1.4"));

    struct Ready {
        bool dictation, presentation, editing, visible, automatic;
        const char16_t* text;
    };
    const Ready texts[] = {
        {true, true, true, true, true, u"Version 1.4 is ready. Finish dictation before restarting to update."},
        {false, true, true, true, true,
         u"Version 1.4 is ready. Finish with your result or recovery controls before restarting."},
        {false, false, true, true, true, u"Version 1.4 is ready. Finish editing before restarting to update."},
        {false, false, false, true, true,
         u"Version 1.4 is ready. Restart to update, or close this window to install after a short idle period."},
        {false, false, false, true, false, u"Version 1.4 is ready. Restart to update when you are ready."},
        {false, false, false, false, true, u"Version 1.4 is ready. It will install after 15 seconds of idle time."},
    };
    for (const Ready& r : texts) {
        auto ready = stagedAt100();
        ready.setAutomaticInstallEnabled(r.automatic, 100s);
        ready.setContext(r.dictation, r.presentation, r.visible, r.editing, 100s);
        EXPECT_EQ(ready.statusText(), QString::fromUtf16(r.text));
    }
}

TEST(StagedUpdateStateTest, AFailureKeepsAShortSingleLineDescription)
{
    auto state = stagedAt100();
    state.finish(Outcome::failed, QStringLiteral("  disk   full\nwhile\twriting  "));
    EXPECT_EQ(state.phase, Phase::failed);
    EXPECT_FALSE(state.hasStagedInstall()) << "a failed cycle releases its handler";
    EXPECT_EQ(state.statusText(),
              u"Update to version 1.4 failed. disk full while writing You can try Check for updates again.");
    state.finish(Outcome::failed, QString(301, u'x'));
    EXPECT_EQ(state.failureDescription->size(), 300);

    StagedUpdateState unversioned;
    unversioned.finish(Outcome::failed, std::nullopt);
    EXPECT_EQ(unversioned.statusText(),
              u"Update check failed. The update could not complete. You can try Check for updates again.");
    unversioned.finish(Outcome::failed, QStringLiteral(" \n "));
    EXPECT_EQ(unversioned.failureDescription, QString());
}

TEST(StagedUpdateStateTest, ARefusedQuitStartsAFreshIdleInterval)
{
    auto state = stagedAt100();
    auto ticket = state.takeInstallation(120s, false);
    ASSERT_TRUE(state.prepareInstallation(*ticket, 120s));
    state.terminationCancelled(130s);
    EXPECT_EQ(state.phase, Phase::ready);
    EXPECT_FALSE(state.intent);
    EXPECT_FALSE(state.inFlight);
    EXPECT_FALSE(state.takeInstallation(144s, false));
    EXPECT_TRUE(state.takeInstallation(145s, false));

    StagedUpdateState nothingStaged;
    nothingStaged.terminationCancelled(10s);
    EXPECT_EQ(nothingStaged.phase, Phase::cancelled);
}

TEST(UpdateRelaunchGateTest, AHeldRelaunchIsDeliveredAtMostOnce)
{
    int relaunches = 0;
    UpdateRelaunchGate gate;
    gate.recordingBusy = true;
    EXPECT_TRUE(gate.postponeIfBusy([&relaunches] { ++relaunches; }));
    EXPECT_TRUE(gate.installationStarted);
    EXPECT_FALSE(gate.takeReadyInstall());
    gate.recordingBusy = false;
    const auto install = gate.takeReadyInstall();
    ASSERT_TRUE(install);
    const auto handler = gate.prepareQueuedInstall(*install);
    ASSERT_TRUE(handler);
    handler();
    EXPECT_FALSE(gate.prepareQueuedInstall(*install));
    EXPECT_EQ(relaunches, 1);
}

TEST(UpdateRelaunchGateTest, BusyAgainOrCancelledBeforeDelivery)
{
    UpdateRelaunchGate gate;
    gate.recordingBusy = true;
    gate.postponeIfBusy([] {});
    gate.recordingBusy = false;
    auto install = gate.takeReadyInstall();
    gate.recordingBusy = true;
    EXPECT_FALSE(gate.prepareQueuedInstall(*install));
    EXPECT_TRUE(gate.pending) << "put back under the same generation";
    EXPECT_TRUE(gate.hasPendingInstall());

    gate.recordingBusy = false;
    install = gate.takeReadyInstall();
    gate.cancel();
    EXPECT_FALSE(gate.prepareQueuedInstall(*install));
    EXPECT_FALSE(gate.installationStarted);
    EXPECT_FALSE(gate.hasPendingInstall());

    gate.recordingBusy = false;
    EXPECT_FALSE(gate.postponeIfBusy([] {})) << "not busy: relaunch now";
}
