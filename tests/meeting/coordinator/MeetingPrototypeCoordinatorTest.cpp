// The meeting coordinator on a real dictation controller (every seam of the
// controller replaced), a virtual clock, an export store in a temporary
// folder, the application tap scripted behind the platform seam and two
// loopback relays, one per track. The setup window's Start begins the
// meeting through the controller; the microphone frames come through the
// controller's relay, the application's from the scripted tap.
#include "meeting/coordinator/MeetingPrototypeCoordinator.h"

#include "controller/ControllerHarness.h"
#include "controller/timing/PhaseStopCause.h"
#include "meeting/ScriptedAudioTap.h"
#include "meeting/export/MeetingExportStore.h"
#include "meeting/relay/LoopbackRelay.h"
#include "meeting/transcript/MeetingTranscriptModel.h"
#include "meeting/windows/MeetingExportDetailsSheet.h"
#include "meeting/windows/MeetingRecordingSetupView.h"
#include "meeting/windows/MeetingRecordingStatusView.h"
#include "meeting/windows/MeetingTranscriptView.h"
#include "meeting/windows/MeetingWindow.h"
#include "support/EventLoopPump.h"
#include "support/TextTestPrinters.h"
#include "ui/controls/PortalField.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using MeetingSpeakerStreaming::RelaySession;
using MeetingSpeakerStreaming::Stream;
using Phase = DictationController::Phase;

namespace {

constexpr qint32 meetingPID = 4242;
const QString account = u"ada@example.com"_s;
// One ticket per track, so the socket factory can send each stream to its own relay.
const QString micTicket = u"Tk_0123456789-abcdefghijklmnopqrstuvwxyzMIC"_s;
const QString appTicket = u"Tk_0123456789-abcdefghijklmnopqrstuvwxyzAPP"_s;

RunningApplication meetingApp()
{
    return {.processIdentifier = meetingPID,
            .bundleIdentifier = u"us.zoom.xos"_s,
            .localizedName = u"zoom"_s,
            .bundlePath = u"/opt/zoom"_s,
            .launchDate = QDateTime::fromSecsSinceEpoch(1000, Qt::UTC)};
}

QCoro::Task<RelaySession> relaySession(QString ticket)
{
    co_return *RelaySession::make(u"wss://meeting-relay.talvenora.com/v1/meeting"_s, ticket, false);
}

QCoro::Task<bool> speakerLabelsReady()
{
    co_return true;
}

struct Scene {
    ControllerHarness harness;
    std::unique_ptr<DictationController> controller = harness.make();
    QTemporaryDir folder;
    MeetingExportStore store{folder.filePath(u"Meetings"_s)};
    FakeWorkspace workspace;
    std::shared_ptr<ScriptedAudioTapScript> tap = std::make_shared<ScriptedAudioTapScript>();
    LoopbackRelay micRelay;
    LoopbackRelay appRelay;
    QString signedIn = account;
    int sessionsAsked = 0;
    std::vector<std::pair<MeetingWindow*, bool>> presented;
    QStringList copied;
    std::unique_ptr<MeetingPrototypeCoordinator> coordinator;

    Scene()
    {
        workspace.running = {meetingApp()};
        workspace.setFrontmost(meetingApp());
        tap->streams = {{.index = 7,
                         .processID = meetingPID,
                         .parentProcessID = 1,
                         .executable = {},
                         .sampleRate = 48000,
                         .channels = 1,
                         .corked = false}};
        MeetingCoordinatorServices services;
        services.currentAccount = [this] { return signedIn; };
        services.speakerSession = [this](const QString& forAccount) -> Stream::Authorize {
            EXPECT_EQ(forAccount, signedIn);
            // The microphone's stream is made first.
            const QString ticket = sessionsAsked++ == 0 ? micTicket : appTicket;
            return [ticket](CancellationToken) { return relaySession(ticket); };
        };
        services.speakerReady = [](QString, CancellationToken) { return speakerLabelsReady(); };
        services.socketFactory = [this](const QUrl&, const Stream::Headers& headers, SerialQueue& queue) {
            const bool mic = headers.value(u"Authorization"_s).contains(micTicket);
            return Stream::relaySocketFactory(harness.clock)(mic ? micRelay.url() : appRelay.url(), headers, queue);
        };
        services.makeCapture = [this] {
            return std::make_unique<MeetingSystemAudioCapture>(workspace, harness.clock,
                                                               [this] { return std::make_unique<ScriptedAudioTap>(tap); });
        };
        services.workspace = &workspace;
        services.clock = &harness.clock;
        services.copyText = [this](const QString& text) {
            copied.append(text);
            return true;
        };
        services.revealFolder = [](const QString&) {};
        services.presentWindow = [this](QWidget* window, bool activate) {
            window->show();
            presented.emplace_back(static_cast<MeetingWindow*>(window), activate);
        };
        coordinator = std::make_unique<MeetingPrototypeCoordinator>(*controller, harness.settings, &store, services);
    }

    ~Scene()
    {
        coordinator.reset();
        if (controller->phase() != Phase::idle)
            controller->cancel(u"Test end"_s, true);
        // Sources the coordinator let go of are released on the next turn
        // of the loop, while this scene's workspace and clock still live.
        drainMainQueue();
    }

    template <typename View>
    View* content(MeetingWindow* window)
    {
        return window ? dynamic_cast<View*>(window->content()) : nullptr;
    }

    // Moves the virtual clock in small steps while the real peers answer,
    // until `done` holds.
    template <typename Condition>
    bool runUntil(Condition done)
    {
        return pumpUntil([&] {
            if (done())
                return true;
            harness.clock.advance(20ms);
            return false;
        });
    }

    // The setup window as the menu opens it, its answer in, the meeting
    // application chosen with speaker labels, and Start.
    void startFromSetup(bool withApplication)
    {
        coordinator->beginFromMenu();
        auto* setup = content<MeetingRecordingSetupView>(coordinator->controlWindow());
        ASSERT_NE(setup, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return setup->speakerLabelsAvailable().has_value(); }));
        setup->setWantsEnglishSpeakerLabels(true);
        if (withApplication)
            setup->select(MeetingAudioSource::meetingApp({.id = u"4242"_s, .name = u"zoom"_s}));
        setup->start();
        ASSERT_EQ(controller->phase(), Phase::recording);
        ASSERT_TRUE(coordinator->meetingID());
        EXPECT_EQ(*coordinator->meetingID(), controller->currentJob()->generation);
    }

    // A tenth of a second of microphone audio through the controller's relay,
    // then the clock moves on by as much.
    void microphoneTenth()
    {
        const auto relay = controller->meetings().relay();
        ASSERT_TRUE(relay);
        relay->receive(QByteArray(qsizetype(relay->sampleRate() / 10) * 2, '\x01'));
        harness.clock.advance(100ms);
    }

    // A tenth of a second of the application's audio from the tap's thread.
    void applicationTenth()
    {
        ASSERT_TRUE(tap->reader);
        std::vector<float> samples(4800, 0.25f);
        const auto stamp = uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(harness.clock.uptime()).count());
        tap->reader({ApplicationAudioTap::Buffer{.data = samples.data(), .bytes = samples.size() * 4, .channels = 1}},
                    stamp);
    }

    static void answer(LoopbackRelay& relay, const QString& id, const QString& text)
    {
        relay.segment(id, u"1"_s, text, 0, 800);
    }

    QString sealedTranscript()
    {
        const QDir library(store.root());
        const QStringList folders = library.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (folders.size() != 1)
            return {};
        QFile file(library.filePath(folders[0] + u"/transcript.md"_s));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

}

TEST(MeetingPrototypeCoordinatorTest, AMeetingWithItsApplicationEndsInItsTranscriptWindowAndFolder)
{
    Scene s;
    ASSERT_TRUE(s.micRelay.listening() && s.appRelay.listening());
    s.startFromSetup(true);
    EXPECT_TRUE(s.coordinator->appCaptureRunning());
    EXPECT_TRUE(s.coordinator->protectsPendingWork());

    // The first meeting of the profile shows its status window without taking the focus.
    MeetingWindow* status = s.coordinator->controlWindow();
    auto* recording = s.content<MeetingRecordingStatusView>(status);
    ASSERT_NE(recording, nullptr);
    EXPECT_FALSE(recording->isFinishing());
    EXPECT_EQ(s.presented.back(), std::make_pair(status, false));
    EXPECT_TRUE(s.harness.settings.meetingRecordingWindowSeen());
    EXPECT_TRUE(s.coordinator->canShowMeetingDetails());

    ASSERT_TRUE(s.runUntil([&] { return s.micRelay.connected() && s.appRelay.connected(); }));
    s.micRelay.ready();
    s.appRelay.ready();
    for (int i = 0; i < 5; ++i) {
        s.applicationTenth();
        s.microphoneTenth();
    }
    ASSERT_TRUE(s.runUntil([&] { return s.micRelay.receivedBytes > 0 && s.appRelay.receivedBytes > 0; }));

    // Details typed in the status window's form reach the export.
    s.coordinator->showMeetingDetails();
    auto* form = s.content<MeetingRecordingStatusView>(s.coordinator->controlWindow());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return form->showingDetails(); }));
    form->detailsSheet()->titleField()->setText(u"Weekly planning"_s);
    EXPECT_EQ(s.coordinator->exportDetails().title, u"Weekly planning"_s);

    Scene::answer(s.micRelay, u"m1"_s, u"Welcome back everyone."_s);
    Scene::answer(s.appRelay, u"a1"_s, u"Thanks for having me."_s);
    ASSERT_TRUE(s.micRelay.roundTrip() && s.appRelay.roundTrip());

    s.controller->finish(PhaseStopCause::bar);
    EXPECT_FALSE(s.coordinator->canShowMeetingDetails()) << "the details went to the store at the stop";
    ASSERT_TRUE(s.runUntil([&] { return s.micRelay.texts.size() == 1 && s.appRelay.texts.size() == 1; }))
        << s.micRelay.texts.size() << " " << s.appRelay.texts.size();
    auto* finishing = s.content<MeetingRecordingStatusView>(s.coordinator->controlWindow());
    ASSERT_NE(finishing, nullptr);
    EXPECT_TRUE(finishing->isFinishing());
    EXPECT_EQ(s.coordinator->controlWindow()->windowTitle(), u"Finishing…"_s);
    s.micRelay.finished(s.micRelay.receivedBytes);
    s.appRelay.finished(s.appRelay.receivedBytes);
    // The dictation's own transcript of the microphone.
    ASSERT_TRUE(s.runUntil([&] { return s.harness.sessions.last() && s.harness.sessions.last()->finished(); }));
    s.harness.sessions.last()->answer(u"Welcome back everyone."_s);

    ASSERT_TRUE(s.runUntil([&] { return !s.coordinator->transcriptWindows().isEmpty() && !s.coordinator->isRunning(); }));
    ASSERT_TRUE(s.runUntil([&] { return s.controller->phase() == Phase::idle && !s.controller->isBusy(); }));
    MeetingWindow* result = s.coordinator->transcriptWindows().back();
    auto* view = s.content<MeetingTranscriptView>(result);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->model().sourceSummary(), u"Microphone and zoom audio"_s);
    EXPECT_EQ(view->model().plainText(), u"Welcome back everyone.\n\nThanks for having me."_s);
    EXPECT_EQ(view->model().attribution(), MeetingTranscriptModel::Attribution::ready);
    EXPECT_EQ(view->model().speakers().size(), 2u);
    EXPECT_EQ(s.presented.back(), std::make_pair(result, true)) << "a result without a preview takes the focus";
    EXPECT_EQ(s.coordinator->controlWindow(), nullptr) << "the transcript window replaces the status window";

    ASSERT_TRUE(pumpUntil([&] { return !s.sealedTranscript().isEmpty(); }));
    EXPECT_TRUE(QDir(s.store.root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)[0].endsWith(u" - Weekly planning"_s));
    EXPECT_TRUE(s.sealedTranscript().contains(u"Thanks for having me."_s)) << s.sealedTranscript().toStdString();
    ASSERT_TRUE(pumpUntil([&] { return view->model().savedMeetingFolder().has_value(); }));

    // Copying the final transcript closes its window; then nothing is pending.
    EXPECT_TRUE(s.coordinator->protectsPendingWork());
    view->copy();
    ASSERT_EQ(s.copied.size(), 1);
    EXPECT_TRUE(s.coordinator->transcriptWindows().isEmpty());
    EXPECT_FALSE(s.coordinator->protectsPendingWork());
}

TEST(MeetingPrototypeCoordinatorTest, WithoutAChoiceTheShortcutOpensTheSetupAndRecordsNothing)
{
    Scene s;
    s.controller->startMeetingTranscript();
    EXPECT_EQ(s.controller->phase(), Phase::idle);
    ASSERT_NE(s.content<MeetingRecordingSetupView>(s.coordinator->controlWindow()), nullptr);
    EXPECT_EQ(s.presented.back().second, true) << "the setup comes to the front";

    // A second menu command replaces the setup window instead of adding one.
    QPointer<MeetingWindow> first = s.coordinator->controlWindow();
    s.coordinator->beginFromMenu();
    EXPECT_NE(s.coordinator->controlWindow(), first.data());
    EXPECT_TRUE(!first || !first->isVisible());

    // Signed out, a choice starts the next shortcut directly, every time.
    s.signedIn.clear();
    s.harness.settings.setMeetingRecordingWindowSeen(true);
    s.coordinator->authorize(MeetingAudioSource::microphoneOnly(), QString(), false);
    s.controller->startMeetingTranscript();
    EXPECT_EQ(s.controller->phase(), Phase::recording);
    EXPECT_EQ(s.coordinator->controlWindow(), nullptr) << "the start closes the setup window and opens nothing";
    s.controller->cancel(u"Cancel"_s);
    s.controller->startMeetingTranscript();
    EXPECT_EQ(s.controller->phase(), Phase::recording) << "the same choice again";
}

TEST(MeetingPrototypeCoordinatorTest, CancelDiscardsTheDraftAndClosesItsWindows)
{
    Scene s;
    s.startFromSetup(false);
    ASSERT_NE(s.coordinator->controlWindow(), nullptr);
    EXPECT_TRUE(s.coordinator->hasExportDraft());
    ASSERT_TRUE(s.runUntil([&] { return s.micRelay.connected(); }));

    s.controller->cancel(u"Cancel"_s);
    EXPECT_FALSE(s.coordinator->meetingID());
    EXPECT_FALSE(s.coordinator->hasExportDraft());
    EXPECT_EQ(s.coordinator->controlWindow(), nullptr);
    EXPECT_FALSE(s.coordinator->protectsPendingWork());
    ASSERT_TRUE(s.runUntil([&] { return s.micRelay.disconnections == 1; })) << "the stream is cancelled";
    ASSERT_TRUE(s.store.waitForLocalStaging());
    EXPECT_TRUE(QDir(s.store.root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());

    // The next meeting of the same profile records quietly: no window.
    s.startFromSetup(false);
    EXPECT_EQ(s.coordinator->controlWindow(), nullptr);
}

TEST(MeetingPrototypeCoordinatorTest, AnApplicationThatQuitsInTheMeantimeIsAskedForAgain)
{
    Scene s;
    s.coordinator->beginFromMenu();
    auto* setup = s.content<MeetingRecordingSetupView>(s.coordinator->controlWindow());
    ASSERT_NE(setup, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return setup->speakerLabelsAvailable().has_value(); }));
    setup->setWantsEnglishSpeakerLabels(true);
    setup->select(MeetingAudioSource::meetingApp({.id = u"4242"_s, .name = u"zoom"_s}));
    s.workspace.terminate(meetingPID);
    setup->start();
    EXPECT_EQ(s.controller->phase(), Phase::idle);
    auto* again = s.content<MeetingRecordingSetupView>(s.coordinator->controlWindow());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, setup);
    EXPECT_TRUE(again->availableApps().empty());
}
