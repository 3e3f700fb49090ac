#include "meeting/setup/MeetingSetupChoices.h"

#include "platform/fake/FakeWorkspace.h"
#include "product/TriggerKey.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Decision = MeetingSetupChoices::StartDecision;

namespace {

RunningApplication app(qint32 pid, const QString& name, qint64 launched = 1000)
{
    return {.processIdentifier = pid,
            .bundleIdentifier = u"x11."_s + name.toLower(),
            .localizedName = name,
            .bundlePath = u"/usr/bin"_s,
            .launchDate = QDateTime::fromSecsSinceEpoch(launched, Qt::UTC)};
}

std::vector<qint32> pidsOf(const MeetingSetupChoices::Candidates& candidates)
{
    std::vector<qint32> pids;
    for (const auto& candidate : candidates.apps)
        pids.push_back(candidate.processIdentifier);
    return pids;
}

TEST(MeetingSetupChoices, OffersOnlyApplicationsTheCaptureCanTellApart)
{
    RunningApplication noName = app(30, u"Quiet"_s);
    noName.localizedName.reset();
    RunningApplication noDate = app(31, u"Dateless"_s);
    noDate.launchDate.reset();
    RunningApplication noIdentity = app(32, u"Nameless"_s);
    noIdentity.bundleIdentifier.reset();
    const std::vector<RunningApplication> running{app(20, u"Zoom"_s), app(7, u"Quive"_s),   noName, noDate,
                                                  noIdentity,         app(21, u"Firefox"_s)};

    const auto candidates = MeetingSetupChoices::gather(running, app(21, u"Firefox"_s), 7);
    EXPECT_EQ(pidsOf(candidates), (std::vector<qint32>{20, 21})) << "this process and incomplete entries stay out";
    EXPECT_EQ(candidates.current, 1u) << "the frontmost application is preselected";
    EXPECT_EQ(MeetingSetupChoices::sourceID(candidates.apps[0]), u"20"_s);
    EXPECT_EQ(MeetingSetupChoices::sourceName(candidates.apps[0]), u"Zoom"_s);

    EXPECT_FALSE(MeetingSetupChoices::gather(running, app(7, u"Quive"_s), 7).current)
        << "this application in front preselects nothing";
    EXPECT_FALSE(MeetingSetupChoices::gather(running, std::nullopt, 7).current);
    RunningApplication emptyName = app(40, u"x"_s);
    emptyName.localizedName = QString();
    EXPECT_EQ(MeetingSetupChoices::sourceName(emptyName), u"Meeting app"_s);
}

TEST(MeetingSetupChoices, OffersTheTriplePressOnlyWithFnDoublePressAndTapToggle)
{
    EXPECT_TRUE(MeetingSetupChoices::tripleTapAvailable(TriggerKey::fn, true, true));
    EXPECT_FALSE(MeetingSetupChoices::tripleTapAvailable(TriggerKey::fn, false, true));
    EXPECT_FALSE(MeetingSetupChoices::tripleTapAvailable(TriggerKey::fn, true, false));
    EXPECT_FALSE(MeetingSetupChoices::tripleTapAvailable(TriggerKey::rightOption, true, true));
}

TEST(MeetingSetupChoices, DecidesWhatStartDoes)
{
    FakeWorkspace workspace;
    workspace.running = {app(20, u"Zoom"_s), app(21, u"Firefox"_s, 5000)};
    const auto offered = MeetingSetupChoices::gather({app(20, u"Zoom"_s), app(21, u"Firefox"_s)}, std::nullopt, 7);
    const MeetingSetupChoices::StartFacts signedIn{.controllerBusy = false,
                                                   .meetingRunning = false,
                                                   .usesAccount = true,
                                                   .capturedAccount = u"a@example.com"_s,
                                                   .currentAccount = u"a@example.com"_s,
                                                   .chosenSourceID = {}};
    struct Case {
        const char* name;
        MeetingSetupChoices::StartFacts facts;
        Decision expected;
        std::optional<qint32> chosen;
    };
    auto with = [&](auto change) {
        auto facts = signedIn;
        change(facts);
        return facts;
    };
    using Facts = MeetingSetupChoices::StartFacts;
    const std::vector<Case> cases{
        {"microphone only", signedIn, Decision::start, std::nullopt},
        {"a running application", with([](Facts& f) { f.chosenSourceID = u"20"_s; }), Decision::start, 20},
        {"busy", with([](Facts& f) { f.controllerBusy = true; }), Decision::ignore, std::nullopt},
        {"a meeting runs", with([](Facts& f) { f.meetingRunning = true; }), Decision::ignore, std::nullopt},
        {"signed out while the account is required", with([](Facts& f) {
             f.capturedAccount.clear();
             f.currentAccount.clear();
         }),
         Decision::ignore, std::nullopt},
        {"signed out without the account", with([](Facts& f) {
             f.usesAccount = false;
             f.capturedAccount.clear();
             f.currentAccount.clear();
         }),
         Decision::start, std::nullopt},
        {"signed in meanwhile", with([](Facts& f) {
             f.usesAccount = false;
             f.capturedAccount.clear();
         }),
         Decision::rebuild, std::nullopt},
        {"another account now", with([](Facts& f) { f.currentAccount = u"b@example.com"_s; }), Decision::rebuild,
         std::nullopt},
        {"relaunched since it was offered", with([](Facts& f) { f.chosenSourceID = u"21"_s; }),
         Decision::applicationGone, std::nullopt},
        {"never offered", with([](Facts& f) { f.chosenSourceID = u"99"_s; }), Decision::applicationGone, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<RunningApplication> chosen = app(1, u"stale"_s);
        EXPECT_EQ(MeetingSetupChoices::decideStart(c.facts, offered, workspace, &chosen), c.expected);
        EXPECT_EQ(chosen ? std::optional(chosen->processIdentifier) : std::nullopt, c.chosen);
    }

    workspace.terminate(20);
    EXPECT_EQ(MeetingSetupChoices::decideStart(with([](Facts& f) { f.chosenSourceID = u"20"_s; }), offered, workspace,
                                               nullptr),
              Decision::applicationGone)
        << "quit since it was offered";
}

}
