// The meeting windows' contents drawn off-screen at 2x, light and dark,
// against stored reference images: the setup signed out and with speaker
// labels chosen, the sign-in, the recording status, its finishing state and
// its details form, and the transcript provisional and final.
#include "meeting/transcript/MeetingTranscriptModel.h"
#include "meeting/windows/MeetingExportDetailsSheet.h"
#include "meeting/windows/MeetingRecordingSetupView.h"
#include "meeting/windows/MeetingRecordingStatusView.h"
#include "meeting/windows/MeetingSignInView.h"
#include "meeting/windows/MeetingTranscriptView.h"

#include "core/time/VirtualClock.h"
#include "support/EventLoopPump.h"
#include "support/Snapshot.h"
#include "ui/type/FontLoader.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QUuid meeting = QUuid::fromString(u"{5b0c8a52-3f1e-4a57-9d1c-0e2f4a6b8c10}"_s);
const MeetingAppSource zoom{.id = u"4242"_s, .name = u"zoom"_s};

void expectMatches(QWidget& view, QSize size, const QString& name)
{
    view.resize(size);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (Appearance look : {Appearance::light, Appearance::dark}) {
        const QString suffix = look == Appearance::light ? u"-light"_s : u"-dark"_s;
        EXPECT_TRUE(Snapshot::matches(Snapshot::render(view, look), u"meeting"_s, name + suffix));
    }
}

QCoro::Task<bool> answer(bool available)
{
    co_return available;
}

MeetingRecordingSetupView::Options setupOptions(const QString& account)
{
    return {.currentApp = zoom,
            .apps = {zoom, {.id = u"5151"_s, .name = u"Firefox"_s}},
            .account = account,
            .requiresSignIn = true,
            .tripleTapEnabled = false,
            .tripleTapAvailable = false,
            .error = std::nullopt,
            .onCancel = [] {},
            .onSignIn = [] {},
            .onStart = [](const MeetingAudioSource&, bool, bool) {}};
}

// A final transcript of three turns by two speakers, one of them named.
void fillFinal(MeetingTranscriptModel& model)
{
    model.acceptText(meeting, u"Welcome back.\n\nThanks for having me.\n\nLet us start."_s,
                     u"Microphone and zoom audio"_s, u"Meeting app audio ended early. The transcript includes the part Quive received."_s);
    model.acceptTurns(meeting, {{.id = u"mic:s1"_s, .speakerID = u"mic:1"_s, .text = u"Welcome back."_s},
                                {.id = u"app:s1"_s, .speakerID = u"app:2"_s, .text = u"Thanks for having me."_s},
                                {.id = u"mic:s2"_s, .speakerID = u"mic:1"_s, .text = u"Let us start."_s}});
    model.renameSpeaker(u"mic:1"_s, u"Ada"_s);
    model.markSavedMeeting(QUrl::fromLocalFile(u"/tmp/Meetings/2026-03-02 0930 - Weekly"_s));
}

}

TEST(MeetingWindowsSnapshotTest, SetupSignedOutAndWithSpeakerLabels)
{
    FontLoader::registerBundledFonts();
    VirtualClock clock;
    MeetingRecordingSetupView signedOut(setupOptions(QString()), {}, clock);
    expectMatches(signedOut, QSize(520, 460), u"setup-signed-out"_s);

    MeetingRecordingSetupView labels(
        setupOptions(u"ada@example.com"_s), [](QString, CancellationToken) { return answer(true); }, clock);
    ASSERT_TRUE(pumpUntil([&] { return labels.speakerLabelsAvailable().has_value(); }));
    labels.setWantsEnglishSpeakerLabels(true);
    labels.select(MeetingAudioSource::meetingApp(zoom));
    expectMatches(labels, QSize(520, labels.heightForWidth(520)), u"setup-speaker-labels"_s);
}

TEST(MeetingWindowsSnapshotTest, SignIn)
{
    FontLoader::registerBundledFonts();
    MeetingSignInView view(nullptr, [] {}, nullptr);
    expectMatches(view, QSize(520, 260), u"sign-in"_s);
}

TEST(MeetingWindowsSnapshotTest, RecordingFinishingAndDetails)
{
    FontLoader::registerBundledFonts();
    MeetingExportDetails details{.title = u"Weekly planning"_s, .participants = u"Ada, Brahm"_s, .about = u"Roadmap"_s};
    const MeetingExportDetailsBinding binding{.read = [&details] { return details; },
                                              .write = [&details](const MeetingExportDetails& d) { details = d; }};
    MeetingRecordingStatusView recording(MeetingAudioSource::meetingApp(zoom), u"Press Fn to stop."_s, binding, false,
                                         [] {});
    expectMatches(recording, QSize(400, 152), u"status-recording"_s);

    MeetingRecordingStatusView finishing(MeetingAudioSource::microphoneOnly(),
                                         u"Meeting app audio was unavailable. Only microphone audio was recorded."_s,
                                         std::nullopt, false, {});
    expectMatches(finishing, QSize(400, 128), u"status-finishing"_s);

    MeetingExportDetailsSheet sheet(binding, [] {});
    expectMatches(sheet, QSize(MeetingExportDetailsSheet::width, sheet.sizeHint().height()), u"details"_s);
}

TEST(MeetingWindowsSnapshotTest, TranscriptProvisionalAndFinal)
{
    FontLoader::registerBundledFonts();
    MeetingTranscriptModel preview;
    preview.acceptText(meeting, u"Welcome back. Thanks for having me. Let us start."_s, u"Microphone only"_s,
                       std::nullopt);
    preview.beginAttribution(meeting, true);
    MeetingTranscriptView provisional(preview, [](const QString&) { return true; });
    provisional.copy();
    expectMatches(provisional, QSize(660, 560), u"transcript-provisional"_s);

    MeetingTranscriptModel model;
    fillFinal(model);
    MeetingTranscriptView finalView(model, [](const QString&) { return true; });
    ASSERT_TRUE(drainMainQueue());
    expectMatches(finalView, QSize(660, 560), u"transcript-final"_s);
}
