// What the meeting views do with the user's actions: the setup's choice of
// applications, its answer race and its Start; the status window's details
// form; the transcript's copy, rename and reassignment.
#include "meeting/transcript/MeetingTranscriptModel.h"
#include "meeting/windows/MeetingExportDetailsSheet.h"
#include "meeting/windows/MeetingRecordingSetupView.h"
#include "meeting/windows/MeetingRecordingStatusView.h"
#include "meeting/windows/MeetingTranscriptView.h"

#include "core/async/Sleep.h"
#include "core/time/VirtualClock.h"
#include "support/EventLoopPump.h"
#include "support/TextTestPrinters.h"
#include "ui/controls/PortalField.h"
#include "ui/controls/PortalLink.h"
#include "ui/controls/PortalPill.h"

#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const QUuid meeting = QUuid::fromString(u"{5b0c8a52-3f1e-4a57-9d1c-0e2f4a6b8c10}"_s);
const MeetingAppSource zoom{.id = u"4242"_s, .name = u"zoom"_s};
const MeetingAppSource firefox{.id = u"5151"_s, .name = u"Firefox"_s};

// The account service's answer after `delay` on the clock.
QCoro::Task<bool> answerAfter(Clock* clock, Clock::Duration delay, bool available, CancellationToken cancel)
{
    auto wait = Async::sleep(*clock, delay, cancel);
    co_await wait;
    co_return available;
}

struct Started {
    MeetingAudioSource source = MeetingAudioSource::microphoneOnly();
    bool tripleTap = false;
    bool speakerLabels = false;
};

MeetingRecordingSetupView::Options options(std::optional<MeetingAppSource> current,
                                           std::vector<MeetingAppSource> apps, std::optional<Started>* started)
{
    return {.currentApp = std::move(current),
            .apps = std::move(apps),
            .account = u"ada@example.com"_s,
            .requiresSignIn = true,
            .tripleTapEnabled = true,
            .tripleTapAvailable = false,
            .error = std::nullopt,
            .onCancel = {},
            .onSignIn = [] {},
            .onStart =
                [started](const MeetingAudioSource& source, bool tripleTap, bool labels) {
                    *started = Started{.source = source, .tripleTap = tripleTap, .speakerLabels = labels};
                }};
}

}

TEST(MeetingRecordingSetupViewTest, OffersEachApplicationOnceWithTheCurrentOneFirst)
{
    struct Case {
        const char* name;
        std::optional<MeetingAppSource> current;
        std::vector<MeetingAppSource> apps;
        std::vector<MeetingAppSource> available;
        std::vector<MeetingAppSource> others;
    };
    const MeetingAppSource firefoxTwin{.id = u"5151"_s, .name = u"Firefox (2)"_s};
    for (const Case& c : std::vector<Case>{
             {"current also listed", zoom, {firefox, zoom}, {zoom, firefox}, {firefox}},
             {"same id twice: the first", std::nullopt, {firefox, firefoxTwin}, {firefox}, {firefox}},
             {"only the current one", zoom, {zoom}, {zoom}, {}},
             {"nothing running", std::nullopt, {}, {}, {}},
         }) {
        VirtualClock clock;
        std::optional<Started> started;
        MeetingRecordingSetupView view(options(c.current, c.apps, &started), {}, clock);
        EXPECT_EQ(view.availableApps(), c.available) << c.name;
        EXPECT_EQ(view.otherApps(), c.others) << c.name;
    }
}

TEST(MeetingRecordingSetupViewTest, TheFirstAnswerWinsAndTheLimitCountsAsNo)
{
    struct Case {
        const char* name;
        Clock::Duration answerAfter;
        bool answer;
        std::optional<bool> expected;
    };
    for (const Case& c : std::vector<Case>{{"true within the limit", 2s, true, true},
                                           {"false within the limit", 2s, false, false},
                                           {"true after the limit", 7s, true, false}}) {
        VirtualClock clock;
        std::optional<Started> started;
        MeetingRecordingSetupView view(
            options(zoom, {zoom}, &started),
            [&clock, &c](QString, CancellationToken cancel) { return answerAfter(&clock, c.answerAfter, c.answer, cancel); },
            clock);
        EXPECT_FALSE(view.startEnabled()) << c.name;
        EXPECT_EQ(view.explanation(), u"Checking speaker label availability…"_s) << c.name;
        for (int second = 0; second < 8; ++second) {
            clock.advance(1s);
            ASSERT_TRUE(drainMainQueue());
        }
        EXPECT_EQ(view.speakerLabelsAvailable(), c.expected) << c.name;
        EXPECT_TRUE(view.startEnabled()) << c.name;
    }
}

TEST(MeetingRecordingSetupViewTest, StartPassesTheChoiceOnlyWithSpeakerLabels)
{
    VirtualClock clock;
    std::optional<Started> started;
    MeetingRecordingSetupView view(
        options(zoom, {zoom, firefox}, &started),
        [&clock](QString, CancellationToken cancel) { return answerAfter(&clock, 1s, true, cancel); }, clock);
    clock.advance(1s);
    ASSERT_TRUE(pumpUntil([&] { return view.speakerLabelsAvailable().has_value(); }));
    EXPECT_EQ(view.sourceRows().size(), 1u) << "the applications wait for the speaker-label box";
    EXPECT_EQ(view.appMenuButton(), nullptr);

    view.setWantsEnglishSpeakerLabels(true);
    ASSERT_NE(view.appMenuButton(), nullptr);
    view.select(MeetingAudioSource::meetingApp(firefox));
    EXPECT_EQ(view.sourceRows().size(), 3u) << "microphone, the current application and the chosen one";
    view.setTripleTapEnabled(false);
    view.start();
    ASSERT_TRUE(started);
    EXPECT_EQ(started->source, MeetingAudioSource::meetingApp(firefox));
    EXPECT_TRUE(started->speakerLabels);
    EXPECT_TRUE(started->tripleTap) << "an unavailable switch keeps its value";

    // The chosen application quit: the owner's new list drops the choice.
    view.setApps({zoom});
    EXPECT_EQ(view.selection(), MeetingAudioSource::microphoneOnly());

    view.select(MeetingAudioSource::meetingApp(zoom));
    view.setWantsEnglishSpeakerLabels(false);
    EXPECT_EQ(view.selection(), MeetingAudioSource::microphoneOnly()) << "unticking returns to the microphone";
    view.start();
    EXPECT_EQ(started->source, MeetingAudioSource::microphoneOnly());
    EXPECT_FALSE(started->speakerLabels);
    EXPECT_EQ(view.cancelButton(), nullptr) << "no cancel action, no Cancel button";
}

TEST(MeetingRecordingStatusViewTest, TheDetailsFormWritesThroughAndOpensOnlyWithDetails)
{
    MeetingExportDetails details;
    const MeetingExportDetailsBinding binding{.read = [&details] { return details; },
                                              .write = [&details](const MeetingExportDetails& d) { details = d; }};
    MeetingRecordingStatusView opening(MeetingAudioSource::microphoneOnly(), std::nullopt, binding, true, [] {});
    opening.show();
    ASSERT_TRUE(pumpUntil([&] { return opening.showingDetails(); }));
    MeetingExportDetailsSheet* sheet = opening.detailsSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->titleField()->setText(u"Weekly planning"_s);
    sheet->aboutField()->setPlainText(u"one\ntwo\nthree\nfour\nfive"_s);
    EXPECT_EQ(details.title, u"Weekly planning"_s);
    EXPECT_EQ(details.about, u"one\ntwo\nthree\nfour\nfive"_s);
    const int threeLines = sheet->aboutField()->height();
    sheet->aboutField()->setPlainText(u"one"_s);
    EXPECT_LT(sheet->aboutField()->height(), threeLines) << "the note grows to three lines only";
    sheet->doneButton()->click();
    EXPECT_FALSE(opening.showingDetails());
    opening.setShowingDetails(true);
    ASSERT_TRUE(pumpUntil([&] { return opening.detailsSheet() != nullptr; }));
    EXPECT_EQ(opening.detailsSheet()->titleField()->text(), u"Weekly planning"_s) << "the form shows what was typed";

    MeetingRecordingStatusView without(MeetingAudioSource::microphoneOnly(), std::nullopt, std::nullopt, true, {});
    without.show();
    ASSERT_TRUE(drainMainQueue());
    EXPECT_FALSE(without.showingDetails());
    EXPECT_EQ(without.detailsLink(), nullptr);
    EXPECT_EQ(without.stopButton(), nullptr);
    EXPECT_TRUE(without.isFinishing());
}

TEST(MeetingTranscriptViewTest, CopyRenameAndReassign)
{
    MeetingTranscriptModel model;
    model.acceptText(meeting, u"Welcome back.\n\nThanks for having me.\n\nLet us start."_s, std::nullopt, std::nullopt);
    model.beginAttribution(meeting, false);
    model.markSavedMeeting(QUrl::fromLocalFile(u"/tmp/Meetings/m"_s));
    bool copyWorks = false;
    QStringList copied;
    MeetingTranscriptView view(model, [&](const QString& text) {
        copied.append(text);
        return copyWorks;
    });
    EXPECT_EQ(view.revealLink(), nullptr) << "no folder while the transcript is provisional";
    view.copy();
    EXPECT_FALSE(view.copiedPreview()) << "a failed copy shows nothing";
    copyWorks = true;
    view.copy();
    EXPECT_TRUE(view.copiedPreview());
    EXPECT_EQ(copied.size(), 2);

    model.acceptTurns(meeting, {{.id = u"t1"_s, .speakerID = u"mic:1"_s, .text = u"Welcome back."_s},
                                {.id = u"t2"_s, .speakerID = u"app:2"_s, .text = u"Thanks for having me."_s},
                                {.id = u"t3"_s, .speakerID = u"mic:1"_s, .text = u"Let us start."_s}});
    ASSERT_TRUE(drainMainQueue());
    EXPECT_NE(view.revealLink(), nullptr);

    view.beginRename(u"t1"_s);
    ASSERT_NE(view.nameField(), nullptr);
    view.nameField()->setText(u"  Ada  "_s);
    view.saveRename();
    EXPECT_FALSE(view.editingTurn());
    for (const auto& turn : model.turns()) {
        if (turn.speakerID == u"mic:1"_s) {
            EXPECT_EQ(model.label(turn), u"Ada"_s) << "every turn of the speaker";
        }
    }

    view.beginRename(u"t2"_s);
    view.nameField()->setText(u"Brahm"_s);
    view.cancelRename();
    EXPECT_EQ(model.label(model.turns()[1]), model.speakers()[1].label());
    EXPECT_NE(model.label(model.turns()[1]), u"Brahm"_s) << "cancel keeps the name";

    view.reassign(u"t3"_s, std::nullopt);
    EXPECT_FALSE(model.speaker(model.turns()[2]));

    // A new meeting in the same view closes an open editor.
    view.beginRename(u"t1"_s);
    ASSERT_TRUE(view.editingTurn());
    model.acceptText(QUuid::createUuid(), u"Another meeting."_s, std::nullopt, std::nullopt);
    ASSERT_TRUE(drainMainQueue());
    EXPECT_FALSE(view.editingTurn());
}
