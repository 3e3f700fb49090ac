// A whole meeting, end to end, in the built application: started as the tray
// application on the private desktop in folders of its own, with a WAV file
// spoken by espeak-ng as its microphone (the test-audio hook) and the loopback
// transcription service. The test is the desktop's status area and the
// user's mouse: the status item's "Record Meeting Transcript" opens the setup
// window, an XTest click on its Start button begins the recording, one on the
// status window's Stop button ends it. The buttons are found in the
// application's accessibility tree, the windows in the window manager's client
// list. The meeting must end in its transcript window and in one sealed folder
// of the meeting library holding the transcript and the microphone's audio.
// The meeting records the microphone only: speaker labels and the meeting
// application's audio need the maker's account service and relay, whose
// addresses the application accepts only on the maker's own hosts; the
// coordinator's test drives those streams against loopback relays.
#include "llm/FakeProvider.h"
#include "platform/Accessibility.h"
#include "support/AccessibleControls.h"
#include "support/EventLoopPump.h"
#include "support/LaunchedApp.h"
#include "support/SpeechClip.h"
#include "support/StatusNotifierHost.h"
#include "support/TranscriptionPeer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtEndian>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <utility>

// Xlib's macros clash with Qt's names: its headers come after every Qt header.
#include "support/X11ClientWindows.h"
#include "support/XTestPointer.h"

#include <X11/Xlib.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString spoken = u"so the meeting moves to noon"_s;

// The realtime transcription's audio: 24 kHz, 16-bit mono.
constexpr double streamedBytesPerSecond = 48000.0;

struct WavFacts {
    quint16 format = 0;
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint16 bitsPerSample = 0;
    double seconds = 0;
};

// The header of a PCM WAV file and the seconds of sound its data chunk holds.
std::optional<WavFacts> readWav(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;
    WavFacts facts;
    bool sawFormat = false;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        const char* body = bytes.constData() + at + 8;
        if (id == "fmt " && size >= 16 && at + 8 + 16 <= bytes.size()) {
            facts.format = qFromLittleEndian<quint16>(body);
            facts.channels = qFromLittleEndian<quint16>(body + 2);
            facts.sampleRate = qFromLittleEndian<quint32>(body + 4);
            facts.bitsPerSample = qFromLittleEndian<quint16>(body + 14);
            sawFormat = true;
        } else if (id == "data" && sawFormat) {
            const qint64 available = std::min<qint64>(size, bytes.size() - (at + 8));
            const double bytesPerSecond = double(facts.sampleRate) * facts.channels * facts.bitsPerSample / 8;
            facts.seconds = bytesPerSecond > 0 ? double(available) / bytesPerSecond : 0;
            return facts;
        }
        at += 8 + qsizetype(size) + (size & 1);
    }
    return std::nullopt;
}

class MeetingRecording : public ::testing::Test {
protected:
    StatusNotifierHost tray; // the panel's status area, there before the application starts
    TranscriptionPeer transcription;
    FakeProvider model;
    // After the peers, so the application ends before they do.
    LaunchedApp launched;
    QProcess& app = launched.process();
    Display* hands = nullptr; // the test's own connection: the user's eyes and mouse
    QString clip;
    double clipSeconds = 0;

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("VORLENTIC_TEST_DISPLAY")) {
            if (qEnvironmentVariable("VORLENTIC_TEST_DESKTOP") == u"1"_s)
                FAIL() << "scripts/test started no private display";
            GTEST_SKIP() << "needs the private desktop scripts/test starts (Xvfb, session bus, accessibility bus)";
        }
        ASSERT_TRUE(launched.valid());
        ASSERT_TRUE(Accessibility::shared().isAvailable()) << "the accessibility bus cannot be reached";
        ASSERT_TRUE(tray.registered()) << "another status area holds the session bus's watcher name";
        hands = XOpenDisplay(qgetenv("VORLENTIC_TEST_DISPLAY").constData());
        ASSERT_TRUE(hands);

        clip = launched.path(u"spoken.wav"_s);
        QString failure;
        const auto speech = SpeechClip::make(clip, spoken, &failure, u"en"_s); // espeak-ng's own default voice
        ASSERT_TRUE(speech) << failure.toStdString();
        clipSeconds = speech->seconds();
        ASSERT_GT(clipSeconds, 0.5);

        transcription.text = spoken;
        // Nothing of a meeting goes to the language model; a request that
        // does shows up as a failure below.
        model.setFallback([](const FakeProvider::Request&) { return FakeProvider::Response::json(500, "{}"); });

        writeSettings();
        startApp();
    }

    void TearDown() override
    {
        if (hands)
            XCloseDisplay(hands);
    }

    QString path(const QString& name) const { return launched.path(name); }

    // A profile that has finished its setup with its own keys (no account).
    void writeSettings()
    {
        const QJsonObject settings{{u"openAIBaseURL"_s, transcription.baseURL()},
                                   {u"anthropicBaseURL"_s, model.baseURL()},
                                   {u"sttEngine"_s, u"openai-live"_s},
                                   {u"dictationLanguages"_s, QJsonArray{u"en"_s}},
                                   {u"usesTalvenoraAccount"_s, false},
                                   {u"hasCompletedSetup"_s, true}};
        ASSERT_TRUE(launched.writeSettings(settings));
    }

    // The real application on the desktop's buses, display and sound server;
    // its widgets on the accessibility bus, as for a user with a screen reader.
    void startApp()
    {
        QProcessEnvironment accessible;
        accessible.insert(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s, u"1"_s);
        accessible.insert(u"QT_ACCESSIBILITY"_s, u"1"_s);
        ASSERT_TRUE(launched.start(clip, accessible));
    }

    QString log() const { return launched.log(); }

    // The application's item among those the status area holds.
    std::optional<QString> statusItem() const
    {
        QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        for (const QString& item : tray.items()) {
            if (bus && bus->servicePid(item).value() == app.processId())
                return item;
        }
        return std::nullopt;
    }

    bool windowShown(const QString& title) const
    {
        return X11ClientWindows(hands).find(title, app.processId()).has_value();
    }

    // Waits for the window titled `window` on the desktop and the button
    // named `button` in it, then clicks the button's middle.
    void clickButton(const QString& window, const QString& button)
    {
        ASSERT_TRUE(pumpUntil([&] { return windowShown(window); }, 20s))
            << "no window \"" << window.toStdString() << "\" on the desktop; log:\n"
            << log().toStdString();
        // The window manager may still move a window it has just mapped:
        // the click waits until two reads of the button's place agree.
        AccessibleControls controls(Accessibility::shared());
        std::optional<QRect> at;
        std::optional<QRect> before;
        ASSERT_TRUE(pumpUntil(
            [&] {
                before = std::exchange(at, controls.find(app.processId(), window, u"AXButton", button));
                return at && before == at;
            },
            20s))
            << "no button \"" << button.toStdString() << "\" in \"" << window.toStdString() << "\"";
        XTestPointer(hands).click(at->center());
    }

    // The sealed folders of the meeting library, which lives beside the
    // recording archive somewhere in the application's data folder.
    QStringList sealedMeetings() const
    {
        QStringList folders;
        QDirIterator libraries(path(u"data"_s), {u"Meetings"_s}, QDir::Dirs, QDirIterator::Subdirectories);
        while (libraries.hasNext()) {
            const QDir library(libraries.next());
            for (const QString& name : library.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                folders.append(library.filePath(name));
        }
        return folders;
    }

    QString readText(const QString& file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

}

TEST_F(MeetingRecording, FromTheSetupWindowToTheSealedFolder)
{
    // The status item's menu, as the panel shows it, opens the setup window.
    std::optional<QString> item;
    ASSERT_TRUE(pumpUntil([&] { return (item = statusItem()).has_value(); }, 20s)) << "no status item; log:\n"
                                                                                   << log().toStdString();
    ASSERT_TRUE(tray.clickMenuEntry(*item, u"Record Meeting Transcript"_s));
    clickButton(u"Record a meeting"_s, u"Start recording"_s);
    ASSERT_TRUE(pumpUntil([&] { return !windowShown(u"Record a meeting"_s); }, 10s)) << "Start left the setup open";

    // The first meeting of a profile shows its status window; the recording
    // runs until the whole clip has reached the transcription service over
    // one connection (a recording may stream over two at once).
    ASSERT_TRUE(pumpUntil([&] { return windowShown(u"Recording meeting"_s); }, 20s)) << log().toStdString();
    const qint64 clipBytes = qint64(clipSeconds * streamedBytesPerSecond);
    const auto mostOnOneConnection = [&] {
        const QList<qint64>& heard = transcription.connectionAudioBytes;
        return heard.isEmpty() ? 0 : *std::max_element(heard.begin(), heard.end());
    };
    ASSERT_TRUE(pumpUntil([&] { return mostOnOneConnection() >= clipBytes; }, 30s))
        << "the service heard " << mostOnOneConnection() << " of " << clipBytes << " bytes";
    clickButton(u"Recording meeting"_s, u"Stop"_s);

    ASSERT_TRUE(pumpUntil([&] { return windowShown(u"Meeting transcript"_s); }, 30s)) << "no transcript window; log:\n"
                                                                                      << log().toStdString();
    ASSERT_TRUE(pumpUntil(
        [&] {
            const QStringList sealed = sealedMeetings();
            return sealed.size() == 1 && QFile::exists(sealed[0] + u"/transcript.md"_s);
        },
        30s))
        << "no sealed meeting folder: " << sealedMeetings().join(u", "_s).toStdString() << "\nlog:\n"
        << log().toStdString();

    const QDir folder(sealedMeetings().constFirst());
    EXPECT_TRUE(folder.dirName().endsWith(u" - Meeting"_s)) << folder.dirName().toStdString();
    // A microphone-only meeting: no application audio in the folder.
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{u"microphone.wav"_s, u"transcript.md"_s}));
    // The heading names the meeting; the microphone's transcript follows
    // under its own heading, and nothing says an audio file is missing.
    const QString transcript = readText(folder.filePath(u"transcript.md"_s));
    const QString heading = transcript.section(u'\n', 0, 0);
    EXPECT_TRUE(heading.startsWith(u"# "_s) && heading.endsWith(u" - Meeting"_s)) << transcript.toStdString();
    const QString transcriptHeading = u"\n\n## Transcript\n\n"_s;
    const qsizetype body = transcript.indexOf(transcriptHeading);
    ASSERT_GT(body, 0) << transcript.toStdString();
    EXPECT_TRUE(transcript.mid(body).contains(spoken, Qt::CaseInsensitive)) << transcript.toStdString();
    EXPECT_FALSE(transcript.contains(u"unavailable"_s)) << transcript.toStdString();
    // The transcript window shows what the folder holds.
    const QString saved = transcript.mid(body + transcriptHeading.size()).chopped(1);
    AccessibleControls controls(Accessibility::shared());
    EXPECT_TRUE(pumpUntil(
        [&] { return controls.find(app.processId(), u"Meeting transcript"_s, u"AXStaticText", saved).has_value(); },
        10s))
        << "the transcript window shows no \"" << saved.toStdString() << "\"";

    const auto microphone = readWav(folder.filePath(u"microphone.wav"_s));
    ASSERT_TRUE(microphone) << "microphone.wav is no PCM WAV file";
    EXPECT_EQ(microphone->format, 1);
    EXPECT_EQ(microphone->bitsPerSample, 16);
    EXPECT_GE(microphone->seconds, clipSeconds) << "the whole clip was recorded before the stop; log:\n"
                                                << log().toStdString();

    const QString written = log();
    EXPECT_TRUE(written.contains(u"Meeting result: stopToResultMs="_s)) << written.toStdString();
    EXPECT_TRUE(transcription.violations.isEmpty()) << transcription.violations.join(u"; "_s).toStdString();
    EXPECT_TRUE(transcription.authorizations.contains(u"Bearer sk-loopback-transcription-key"_s));
    EXPECT_TRUE(model.requests().isEmpty()) << "a meeting transcript went to the language model";

    ::kill(qint64(app.processId()), SIGTERM);
    ASSERT_TRUE(pumpUntil([&] { return app.state() == QProcess::NotRunning; }, 20s));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
    EXPECT_EQ(sealedMeetings().size(), 1) << "the quit leaves the sealed folder alone";
}
