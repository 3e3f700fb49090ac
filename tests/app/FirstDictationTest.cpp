// The first real dictation, end to end: the built application started as the
// tray application on the private desktop, in folders of its own, dictating
// from a WAV file spoken by espeak-ng instead of the microphone. The trigger
// key is pressed and released with XTest as a user's keyboard would; the
// transcription and the language model are loopback peers; the cleaned text
// must appear in the focused field of the text-field test application (read
// back over the accessibility bus), in the history file and with its phase
// timing line in the log.
//
// VORLENTIC_E2E_DICTATIONS sets how many dictations one run makes (3 unless
// set); the run prints the median time from the key's release to the text in
// the field, and the same without the peers' own answer times.
#include "support/TranscriptionPeer.h"
#include "insertion/TargetCapture.h"
#include "llm/FakeProvider.h"
#include "platform/Accessibility.h"
#include "platform/AccessibilityNames.h"
#include "support/EventLoopPump.h"
#include "support/LaunchedApp.h"
#include "support/SpeechClip.h"
#include "support/TextFieldDesktopTest.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// What espeak-ng says and the transcription peer hears; what the model makes of it.
const QString spoken = u"so the meeting moves to noon"_s;
const QString cleaned = u"So the meeting moves to noon."_s;

// The realtime transcription's audio: 24 kHz, 16-bit mono.
constexpr double streamedBytesPerSecond = 48000.0;

FakeProvider::Response messagesAnswer(const QString& text)
{
    const QJsonObject body{{u"type"_s, u"message"_s},
                           {u"stop_reason"_s, u"end_turn"_s},
                           {u"content"_s, QJsonArray{QJsonObject{{u"type"_s, u"text"_s}, {u"text"_s, text}}}},
                           {u"usage"_s, QJsonObject{{u"input_tokens"_s, 40}, {u"output_tokens"_s, 8}}}};
    return FakeProvider::Response::json(200, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

class FirstDictation : public TextFieldDesktopTest {
protected:
    TranscriptionPeer transcription;
    FakeProvider model;
    // After the peers, so the application ends before they do.
    LaunchedApp launched;
    QProcess& app = launched.process();
    Display* keyboard = nullptr; // the test's own connection: the user's hands
    QString clip;
    double clipSeconds = 0;
    QList<qint64> modelAnswerMicroseconds;

    void SetUp() override
    {
        TextFieldDesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(launched.valid());
        keyboard = XOpenDisplay(qgetenv("VORLENTIC_TEST_DISPLAY").constData());
        ASSERT_TRUE(keyboard);

        clip = launched.path(u"spoken.wav"_s);
        QString failure;
        const auto speech = SpeechClip::make(clip, spoken, &failure, u"en"_s); // espeak-ng's own default voice
        ASSERT_TRUE(speech) << failure.toStdString();
        clipSeconds = speech->seconds();
        ASSERT_GT(clipSeconds, 0.5);

        transcription.text = spoken;
        model.setFallback([this](const FakeProvider::Request& request) {
            QElapsedTimer answering;
            answering.start();
            const FakeProvider::Response response
                = request.path == "/v1/messages" ? messagesAnswer(cleaned) : FakeProvider::Response::json(404, "{}");
            modelAnswerMicroseconds.append(answering.nsecsElapsed() / 1000);
            return response;
        });

        writeSettings();
        ASSERT_TRUE(launched.start(clip));
    }

    void TearDown() override
    {
        if (keyboard)
            XCloseDisplay(keyboard);
        TextFieldDesktopTest::TearDown();
    }

    QString path(const QString& name) const { return launched.path(name); }

    void writeSettings()
    {
        const QJsonObject settings{{u"openAIBaseURL"_s, transcription.baseURL()},
                                   {u"anthropicBaseURL"_s, model.baseURL()},
                                   {u"sttEngine"_s, u"openai-live"_s},
                                   {u"dictationMode"_s, u"clean"_s},
                                   {u"dictationLanguages"_s, QJsonArray{u"en"_s}},
                                   {u"skipLLMWhenClean"_s, false},
                                   {u"skipLLMForShort"_s, false},
                                   {u"hasCompletedSetup"_s, true}};
        ASSERT_TRUE(launched.writeSettings(settings));
    }

    QString log() const { return launched.log(); }

    QJsonArray history() const
    {
        QFile file(path(u"data/Vorlentic/history.json"_s));
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).array() : QJsonArray();
    }

    void rightControl(bool press)
    {
        XTestFakeKeyEvent(keyboard, XKeysymToKeycode(keyboard, XK_Control_R), press ? True : False, CurrentTime);
        XSync(keyboard, False);
    }

    // The focused field of the test application, found over the
    // accessibility bus as the application finds it.
    std::optional<AccessibilityElement> focusedField()
    {
        const InsertionTarget focused = TextInserter::captureRecordingTarget(platform);
        return focused.processIdentifier == target->pid() ? focused.element : std::nullopt;
    }

    QString valueOf(const AccessibilityElement& field)
    {
        return platform.accessibility->read(field, AccessibilityNames::value).as<QString>().value_or(QString());
    }

    struct Dictation {
        qint64 releaseToTypedMs = 0;
        qint64 peersMs = 0;
        qint64 appLatencyMs = 0; // the history item's own measure
    };

    // One dictation into an empty field: hold the key while the clip plays,
    // release, and wait until the field shows the cleaned text.
    Dictation dictateOnce(int number)
    {
        Dictation result;
        target->set(u"line"_s, QString(), 0);
        EXPECT_EQ(target->command("focus line"), QByteArray("ok"));
        std::optional<AccessibilityElement> field;
        EXPECT_TRUE(pumpUntil([&] { return (field = focusedField()) && valueOf(*field).isEmpty(); }, 10s))
            << "the test field never had the focus";
        if (!field)
            return result;

        const qint64 audioBefore = transcription.audioBytes;
        const qsizetype answersBefore = modelAnswerMicroseconds.size();
        rightControl(true);
        // Held until the whole clip has reached the transcription peer.
        const bool heard = pumpUntil(
            [&] { return transcription.audioBytes - audioBefore >= qint64(clipSeconds * streamedBytesPerSecond); },
            30s);
        rightControl(false);
        QElapsedTimer sinceRelease;
        sinceRelease.start();
        EXPECT_TRUE(heard) << "the peer heard " << transcription.audioBytes - audioBefore << " bytes";

        const bool typed = pumpUntil([&] { return valueOf(*field) == cleaned; }, 30s);
        result.releaseToTypedMs = sinceRelease.elapsed();
        EXPECT_TRUE(typed) << "the field shows \"" << valueOf(*field).toStdString() << "\"\nlog:\n"
                           << log().toStdString();

        if (!pumpUntil([&] { return history().size() == number; }, 10s)) {
            ADD_FAILURE() << "the history holds " << history().size() << " items, not " << number;
            return result;
        }
        const QJsonObject item = history().last().toObject();
        EXPECT_EQ(item[u"text"_s].toString(), cleaned);
        EXPECT_EQ(item[u"raw"_s].toString(), spoken);
        EXPECT_EQ(item[u"mode"_s].toString(), u"clean"_s);
        result.appLatencyMs = item[u"latencyMs"_s].toInteger();
        EXPECT_TRUE(pumpUntil([&] { return log().count(u"Phase timing id="_s) >= number; }, 10s));

        // The transcription peer answers each commit as it arrives, so its
        // own time is the model peer's alone.
        qint64 peerMicroseconds = 0;
        for (qsizetype i = answersBefore; i < modelAnswerMicroseconds.size(); ++i)
            peerMicroseconds += modelAnswerMicroseconds[i];
        result.peersMs = peerMicroseconds / 1000;
        return result;
    }
};

}

TEST_F(FirstDictation, HeldKeySpeechIsTypedSavedAndTimed)
{
    const int dictations = qEnvironmentVariableIsSet("VORLENTIC_E2E_DICTATIONS")
        ? std::max(1, qEnvironmentVariableIntValue("VORLENTIC_E2E_DICTATIONS"))
        : 3;
    QList<qint64> typed, beyondPeers, appLatency;
    for (int number = 1; number <= dictations && !HasFailure(); ++number) {
        const Dictation dictation = dictateOnce(number);
        typed.append(dictation.releaseToTypedMs);
        beyondPeers.append(dictation.releaseToTypedMs - dictation.peersMs);
        appLatency.append(dictation.appLatencyMs);
    }
    ASSERT_FALSE(HasFailure());

    EXPECT_TRUE(transcription.violations.isEmpty()) << transcription.violations.join(u"; "_s).toStdString();
    EXPECT_TRUE(model.violations().isEmpty()) << model.violations().join(u"; "_s).toStdString();
    EXPECT_TRUE(transcription.authorizations.contains(u"Bearer sk-loopback-transcription-key"_s));
    const QString written = log();
    EXPECT_EQ(written.count(QRegularExpression(u"Phase timing id=\\S+ "_s)), dictations) << written.toStdString();

    std::cout << "[ FIGURE   ] " << dictations << " dictations, median release to typed: " << median(typed)
              << " ms; without the peers' answer times: " << median(beyondPeers)
              << " ms; the application's own latency: " << median(appLatency) << " ms\n";
    // Where the time went, by the application's own account.
    const QRegularExpression phaseLine(u"Phase timing id=[^\n]*"_s);
    for (auto match = phaseLine.globalMatch(written); match.hasNext();)
        std::cout << "[ TIMING   ] " << match.next().captured().toStdString() << '\n';

    ::kill(qint64(app.processId()), SIGTERM);
    ASSERT_TRUE(pumpUntil([&] { return app.state() == QProcess::NotRunning; }, 20s));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
    EXPECT_TRUE(log().contains(u"[INFO] Vorlentic quitting"_s));
    EXPECT_EQ(history().size(), dictations) << "every dictation stays saved after the quit";
}
