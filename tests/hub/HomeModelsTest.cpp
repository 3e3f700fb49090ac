// The pure models of the rail's status card and the home page.
#include "hub/pages/home/HomeModels.h"
#include "hub/pages/home/HomeBanners.h"
#include "hub/pages/home/HomeHeadline.h"
#include "hub/rail/RailStatusModel.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Phase = DictationController::Phase;

TEST(RailStatusModelTest, PhaseWinsThenReadinessThenTheUpdater)
{
    UpdaterSnapshot none;
    UpdaterSnapshot checking;
    checking.isConfigured = true;
    checking.statusText = u"Checking for updates…"_s;
    UpdaterSnapshot ready;
    ready.isConfigured = ready.canCheckForUpdates = ready.updateReady = true;
    ready.availableVersion = u"1.1.23"_s;
    ready.actionUnavailableReason = u"Finish editing before restarting to update."_s;

    const auto recording
        = RailStatusModel::make(Phase::recording, DictationReadiness::connection, 0, u"Fn"_s, u"1.1.22"_s, none);
    EXPECT_EQ(recording.title, u"Listening…"_s);
    EXPECT_FALSE(recording.fix);
    EXPECT_TRUE(recording.pulses);

    const auto connection
        = RailStatusModel::make(Phase::idle, DictationReadiness::connection, 0, u"Fn"_s, u"1.1.22"_s, ready);
    EXPECT_EQ(connection.fix, RailStatusModel::Fix::connection);
    EXPECT_TRUE(connection.showsRestart);
    EXPECT_FALSE(connection.restartEnabled);
    EXPECT_EQ(connection.restartHelp, u"Finish editing before restarting to update."_s);

    const auto busy = RailStatusModel::make(Phase::idle, DictationReadiness::ready, 1, u"Fn"_s, u"1.1.22"_s, checking);
    EXPECT_EQ(busy.title, u"Ready · finishing previous"_s);
    EXPECT_EQ(busy.subParts, QStringList{u"Checking for updates…"_s});
    EXPECT_EQ(busy.subLineLimit, 2);

    const auto plain = RailStatusModel::make(Phase::idle, DictationReadiness::ready, 0, u"Fn"_s, u"1.1.22"_s, none);
    EXPECT_EQ(plain.subLine(), u"Fn to dictate · Version 1.1.22"_s);
    const auto update = RailStatusModel::make(Phase::idle, DictationReadiness::ready, 0, u"Fn"_s, u"1.1.22"_s, ready);
    EXPECT_EQ(update.subParts.last(), u"Version 1.1.23 is ready"_s);
    EXPECT_FALSE(
        RailStatusModel::make(Phase::finishing, DictationReadiness::ready, 0, u"Fn"_s, u"1"_s, none).subLine());

    EXPECT_FALSE(RailStatusModel::gearBadge(false, true, false));
    EXPECT_TRUE(RailStatusModel::gearBadge(false, false, false));
}

TEST(HomeBannersTest, OrderPhaseAndTheConnectionQuestion)
{
    int asked = 0;
    HomeBanners::Input input;
    input.readiness = DictationReadiness::setup;
    input.connectionConfigured = [&] {
        ++asked;
        return false;
    };
    input.providerNotice = u""_s;
    input.recoveryCount = 3;
    QStringList ids;
    for (const HomeBanner& banner : HomeBanners::make(input))
        ids.append(banner.id());
    EXPECT_EQ(ids, (QStringList{u"setup"_s, u"connection"_s, u"provider"_s, u"recordings"_s}));
    EXPECT_EQ(asked, 1);

    input.phase = Phase::recording;
    const auto recording = HomeBanners::make(input);
    ASSERT_EQ(recording.size(), 1);
    EXPECT_EQ(recording.first().kind, HomeBanner::Kind::provider);
    EXPECT_EQ(asked, 1) << "never asked while a dictation runs";

    input.phase = Phase::idle;
    input.readiness = DictationReadiness::ready;
    input.usesHostedService = true;
    input.hostedState = HostedServiceState::checking();
    input.busy = true;
    input.recoveryCount = 0;
    const auto hosted = HomeBanners::make(input);
    ASSERT_EQ(hosted.size(), 2);
    EXPECT_EQ(hosted[0].kind, HomeBanner::Kind::hosted);
    EXPECT_EQ(hosted[1].action, HomeBanner::Action::retryProviders);
    EXPECT_TRUE(hosted[1].actionDisabled);
    EXPECT_EQ(asked, 1) << "never asked for the hosted service";
    EXPECT_EQ(HomeBanners::recordingsTitle(1), u"1 saved recording is waiting to be transcribed."_s);
}

TEST(HomeBannersTest, InstalledCopiesComeLastWithOneLineAndOnlyWhenTheyMatter)
{
    const InstalledCopy running{u"/usr/bin/vorlentic"_s, u"1.1.19"_s};
    const InstalledCopy other{u"/home/synthetic/.local/bin/vorlentic"_s, u"1.1.13"_s};
    struct Case {
        const char* name;
        std::optional<InstalledCopiesReport> report;
        Phase phase;
        std::optional<QString> title;
        int lines;
    };
    const Case cases[] = {
        {"no report", std::nullopt, Phase::idle, std::nullopt, 0},
        {"installed, alone", InstalledCopiesReport{running, RunningCopyLocation::applications, {}}, Phase::idle,
         std::nullopt, 0},
        // The explanation has two lines here; the banner shows only the first.
        {"installed, one other", InstalledCopiesReport{running, RunningCopyLocation::applications, {other}},
         Phase::idle, u"Another copy of Talvenora Quive is on this computer"_s, 1},
        {"elsewhere", InstalledCopiesReport{running, RunningCopyLocation::elsewhere, {}}, Phase::idle,
         u"Talvenora Quive is running outside an installed location"_s, 1},
        {"elsewhere while recording", InstalledCopiesReport{running, RunningCopyLocation::elsewhere, {}},
         Phase::recording, std::nullopt, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        HomeBanners::Input input;
        input.phase = test.phase;
        input.recoveryCount = 2;
        input.installedCopies = test.report;
        const auto banners = HomeBanners::make(input);
        if (!test.title) {
            for (const HomeBanner& banner : banners)
                EXPECT_NE(banner.kind, HomeBanner::Kind::installedCopies);
            continue;
        }
        ASSERT_EQ(banners.size(), 2);
        EXPECT_EQ(banners[0].kind, HomeBanner::Kind::recordings);
        const HomeBanner& copies = banners[1];
        EXPECT_EQ(copies.id(), u"installedCopies"_s);
        EXPECT_EQ(copies.title, *test.title);
        EXPECT_EQ(copies.lines.size(), test.lines);
        EXPECT_EQ(copies.action, HomeBanner::Action::aboutAndHelp);
        EXPECT_EQ(copies.actionTitle, u"Settings"_s);
        EXPECT_FALSE(copies.primary);
    }
}

TEST(HomeModelsTest, HeadlineShortcutsRecentAndLearning)
{
    EXPECT_EQ(HomeHeadline::make(Phase::recording, DictationReadiness::setup, false, false, u"Fn"_s).sub,
              u"Press Fn to finish. Esc to cancel."_s);
    EXPECT_EQ(HomeHeadline::make(Phase::idle, DictationReadiness::ready, false, false, u"Fn"_s).title.pressAndSpeakKey,
              u"Fn"_s);
    EXPECT_TRUE(HomeHeadline::recovering(u"Recovering recording"_s));
    EXPECT_FALSE(HomeHeadline::recovering(u"Transcribing"_s));

    const QStringList labels = [] {
        QStringList labels;
        for (const auto& row : HomeShortcuts::rows(TriggerKey::rightOption, true, false))
            labels.append(row.label);
        return labels;
    }();
    EXPECT_EQ(labels, (QStringList{u"Dictate"_s, u"Cancel"_s}));

    const auto item = [](const QString& id, const QString& mode = {}) {
        HistoryItem made;
        made.id = id;
        made.mode = mode;
        return made;
    };
    QList<HistoryItem> history;
    for (int index = 0; index < 10; ++index)
        history.append(item(QString::number(index)));
    const auto recent = HomeRecentFormat::items(history);
    ASSERT_EQ(recent.size(), 3);
    EXPECT_EQ(recent.first().id, u"9"_s);
    EXPECT_EQ(HomeRecentFormat::meta(item(u"1"_s, u"translate→fr"_s)).translation, u"Translated to French"_s);
    EXPECT_EQ(HomeRecentFormat::meta(item(u"1"_s, u"translate"_s)).translation, u"Translation"_s);

    using Term = LearnedTermStore::Term;
    const auto term = [](const QString& text, LearnedTermStore::Provenance provenance, const QString& created) {
        Term made;
        made.term = text;
        made.provenance = provenance;
        made.created = created;
        return made;
    };
    const QList<Term> terms{
        term(u"Kubernetes"_s, LearnedTermStore::Provenance::learned, u"2026-12-03"_s),
        term(u"Edited"_s, LearnedTermStore::Provenance::edited, u"2026-12-04"_s),
        term(u"Older"_s, LearnedTermStore::Provenance::learned, u"2026-11-30"_s),
        term(u"Later"_s, LearnedTermStore::Provenance::learned, u"2026-12-03"_s),
    };
    const QDateTime now(QDate(2026, 12, 17), QTime(12, 0), QTimeZone::utc());
    const auto state = HomeLearning::state(true, true, terms, now, QTimeZone::utc());
    EXPECT_EQ(state.count, 2);
    EXPECT_EQ(state.chips, (QStringList{u"Later"_s, u"Kubernetes"_s}));
    EXPECT_EQ(HomeLearning::state(false, false, terms, now, QTimeZone::utc()).kind, HomeLearning::State::Kind::paused);
    // The first of December in UTC is still November in a zone west of it.
    EXPECT_EQ(HomeLearning::monthPrefix(QDateTime(QDate(2026, 12, 1), QTime(2, 0), QTimeZone::utc()),
                                        QTimeZone("America/New_York")),
              u"2026-11-"_s);
}

TEST(HomeModelsTest, TheSideColumnSticksBelowTheTopUntilItsRowEnds)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::optional<double> viewportTop;
        double rowTop, rowHeight, columnHeight, offset;
    };
    const Case cases[] = {
        {std::nullopt, 100, 900, 300, 0}, // not in a scrolling area
        {0, 100, 900, 300, 0}, // the row's top is still well below the viewport's
        {84, 100, 900, 300, 0}, // exactly 16 below the top
        {184, 100, 900, 300, 100}, // follows the viewport
        {2000, 100, 900, 300, 600}, // stops at the row's bottom
        {500, 100, 300, 400, 0}, // a column taller than its row never moves
        {500, 100, nan, 300, 0},
    };
    for (const Case& test : cases)
        EXPECT_EQ(HomeLayout::stickyOffset(test.viewportTop, test.rowTop, test.rowHeight, test.columnHeight),
                  test.offset)
            << test.viewportTop.value_or(-1) << " " << test.rowHeight;
}
