// `--transcribe` through the built executable, against a loopback service
// that speaks the realtime transcription protocol.
#include "support/TranscriptionPeer.h"

#include "cli/TranscribeCommand.h"
#include "cli/TranscribeOptions.h"
#include "core/error/ErrorText.h"
#include "core/io/AppBundle.h"
#include "core/store/InMemoryDefaults.h"
#include "engines/STTFactory.h"
#include "product/Keychain.h"
#include "product/Settings.h"
#include "stt/DurableSTTSession.h"

#include "support/ChildEnvironment.h"
#include "support/EventLoopPump.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

struct ProcessRun {
    int status = -1;
    QString out;
    QString err;
    QJsonObject report; // the JSON the run printed last
};

const QString apiKey = u"sk-loopback-test-key"_s;

class TranscribeEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        writeDefaults({{u"openAIBaseURL"_s, peer.baseURL()},
                       {u"sttEngine"_s, u"openai-live"_s},
                       {u"dictationLanguages"_s, QJsonArray{u"en"_s}}});
    }

    QString path(const QString& name) const { return home.filePath(name); }
    QString archiveRoot() const { return path(u"archive"_s); }

    void writeDefaults(const QJsonObject& defaults)
    {
        ASSERT_TRUE(QDir().mkpath(path(u"config/Vorlentic"_s)));
        QFile file(path(u"config/Vorlentic/defaults.json"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(defaults).toJson());
    }

    // Speech-like audio: a tone broken by pauses, 16 kHz mono.
    QString makeWav(const QString& name, double seconds)
    {
        const QString file = path(name);
        QProcess sox;
        sox.start(u"sox"_s,
                  {u"-n"_s, u"-r"_s, u"16000"_s, u"-c"_s, u"1"_s, u"-b"_s, u"16"_s, file, u"synth"_s,
                   QString::number(seconds), u"sine"_s, u"220"_s, u"tremolo"_s, u"2"_s, u"90"_s});
        EXPECT_TRUE(sox.waitForFinished(20000));
        EXPECT_EQ(sox.exitCode(), 0) << sox.readAllStandardError().toStdString();
        return file;
    }

    QProcessEnvironment environment(bool withKey) const
    {
        QProcessEnvironment environment = childEnvironment();
        environment.insert(u"XDG_CONFIG_HOME"_s, path(u"config"_s));
        environment.insert(u"XDG_DATA_HOME"_s, path(u"data"_s));
        environment.insert(u"XDG_STATE_HOME"_s, path(u"state"_s));
        environment.insert(u"XDG_CACHE_HOME"_s, path(u"cache"_s));
        environment.remove(u"VRL_ARCHIVE_ROOT"_s);
        environment.remove(u"VORLENTIC_SOFT_COMMITS"_s);
        environment.remove(u"VORLENTIC_SPECULATIVE_FINISH"_s);
        if (withKey)
            environment.insert(u"OPENAI_API_KEY"_s, apiKey);
        else
            environment.remove(u"OPENAI_API_KEY"_s);
        return environment;
    }

    // Runs the command while the peer answers on this thread; `during` runs
    // once per pump while the child is alive.
    ProcessRun transcribe(const QStringList& arguments, bool withKey = true, const std::function<void()>& during = {})
    {
        QProcess process;
        process.setProcessEnvironment(environment(withKey));
        process.start(QStringLiteral(VORLENTIC_EXECUTABLE), QStringList{u"--transcribe"_s} + arguments);
        EXPECT_TRUE(process.waitForStarted(10000));
        const bool ended = pumpUntil(
            [&] {
                if (during)
                    during();
                return process.state() == QProcess::NotRunning;
            },
            120s);
        if (!ended) {
            process.kill();
            process.waitForFinished();
        }
        ProcessRun run{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                       QString::fromUtf8(process.readAllStandardOutput()),
                       QString::fromUtf8(process.readAllStandardError()),
                       {}};
        const qsizetype brace = run.out.indexOf(u"\n{"_s);
        const QString json = run.out.startsWith(u'{') ? run.out : run.out.mid(brace + 1);
        run.report = QJsonDocument::fromJson(json.toUtf8()).object();
        return run;
    }

    // A mono PCM header whose data chunk claims `dataBytes` (an RF64 file
    // carries the size in its ds64 chunk).
    static QByteArray waveHeader(const char* kind, quint32 rate, quint16 bits, qint64 dataBytes)
    {
        QByteArray header;
        const auto u16 = [&](quint16 v) { header.append(char(v & 0xff)).append(char(v >> 8)); };
        const auto u32 = [&](quint32 v) { u16(quint16(v & 0xffff)), u16(quint16(v >> 16)); };
        const auto u64 = [&](quint64 v) { u32(quint32(v & 0xffffffff)), u32(quint32(v >> 32)); };
        const bool rf64 = QByteArray(kind) == "RF64";
        header.append(kind);
        u32(rf64 ? 0xffffffff : quint32(36 + dataBytes));
        header.append("WAVE");
        if (rf64) {
            header.append("ds64");
            u32(28);
            u64(quint64(dataBytes) + 72);
            u64(quint64(dataBytes));
            u64(quint64(dataBytes) / (bits / 8));
            u32(0);
        }
        header.append("fmt ");
        u32(16);
        u16(1);
        u16(1);
        u32(rate);
        u32(rate * (bits / 8));
        u16(bits / 8);
        u16(bits);
        header.append("data");
        u32(rf64 ? 0xffffffff : quint32(dataBytes));
        return header;
    }

    QStringList recordingsLeft() const { return QDir(archiveRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }

    QTemporaryDir home;
    TranscriptionPeer peer;
};

const QStringList reportKeys{
    u"attempts"_s,
    u"audioDurationSeconds"_s,
    u"capturedAudioSeconds"_s,
    u"elapsedSeconds"_s,
    u"engine"_s,
    u"error"_s,
    u"faultInjected"_s,
    u"finalStartsWithStableText"_s,
    u"guessedSeconds"_s,
    u"inputFile"_s,
    u"realTime"_s,
    u"recoveryDirectory"_s,
    u"releaseToFinalMs"_s,
    u"shadowSentSeconds"_s,
    u"softCommits"_s,
    u"source"_s,
    u"speculations"_s,
    u"speculativeFinish"_s,
    u"stableCharactersAtRelease"_s,
    u"stableTextEvents"_s,
    u"stableTextMsAfterRelease"_s,
    u"stableTexts"_s,
    u"success"_s,
    u"tailSeconds"_s,
    u"tailSkipped"_s,
    u"transcript"_s,
};

TEST_F(TranscribeEndToEnd, TranscribesAFileAndReportsEveryKey)
{
    const QString wav = makeWav(u"speech.wav"_s, 3);
    const QString reportPath = path(u"report.json"_s);
    const ProcessRun run = transcribe({wav, u"--archive-root"_s, archiveRoot(), u"--report"_s, reportPath});
    ASSERT_EQ(run.status, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(u"engine: gpt-live-transcribe, audio: 3.000 seconds, pacing: 4x\n"_s))
        << run.out.toStdString();

    const QJsonObject& report = run.report;
    EXPECT_EQ(report.keys(), reportKeys);
    EXPECT_TRUE(report[u"success"_s].toBool());
    EXPECT_EQ(report[u"engine"_s].toString(), u"gpt-live-transcribe"_s);
    EXPECT_EQ(report[u"source"_s].toString(), u"audio_file"_s);
    EXPECT_EQ(report[u"inputFile"_s].toString(), wav);
    EXPECT_NEAR(report[u"audioDurationSeconds"_s].toDouble(), 3.0, 0.01);
    EXPECT_NEAR(report[u"capturedAudioSeconds"_s].toDouble(), 3.0, 0.05);
    EXPECT_EQ(report[u"transcript"_s].toString(), peer.text);
    EXPECT_TRUE(report[u"error"_s].isNull());
    EXPECT_TRUE(report[u"recoveryDirectory"_s].isNull());
    EXPECT_FALSE(report[u"realTime"_s].toBool());
    EXPECT_FALSE(report[u"faultInjected"_s].toBool());
    const QJsonArray attempts = report[u"attempts"_s].toArray();
    ASSERT_EQ(attempts.size(), 1);
    EXPECT_TRUE(attempts[0][u"success"_s].toBool());
    EXPECT_TRUE(attempts[0][u"error"_s].isNull());
    EXPECT_TRUE(report[u"releaseToFinalMs"_s].isDouble());
    EXPECT_GE(report[u"releaseToFinalMs"_s].toInteger(), 0);
    EXPECT_GE(report[u"elapsedSeconds"_s].toDouble(), 0.5); // 3 s of audio fed four times faster
    EXPECT_TRUE(report[u"finalStartsWithStableText"_s].toBool());
    EXPECT_EQ(report[u"stableTexts"_s].toArray().size(), report[u"stableTextEvents"_s].toInt());

    // The same report on disk, and no recording left behind by a success.
    QFile written(reportPath);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(written.readAll()).object(), report);
    EXPECT_EQ(recordingsLeft(), QStringList());
    EXPECT_EQ(peer.authorizations.value(0), u"Bearer "_s + apiKey);
    EXPECT_EQ(peer.violations, QStringList());
}

TEST_F(TranscribeEndToEnd, InjectedDisconnectIsReplacedAndGivesTheSameText)
{
    const QString wav = makeWav(u"speech.wav"_s, 4);
    const ProcessRun run
        = transcribe({wav, u"--inject-disconnect-after"_s, u"1.5"_s, u"--archive-root"_s, archiveRoot()});
    ASSERT_EQ(run.status, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_EQ(run.out.count(u"fault: injected transport disconnect after "_s), 1) << run.out.toStdString();
    EXPECT_TRUE(run.report[u"faultInjected"_s].toBool());
    EXPECT_TRUE(run.report[u"success"_s].toBool());
    EXPECT_EQ(run.report[u"transcript"_s].toString(), peer.text);
    EXPECT_NEAR(run.report[u"capturedAudioSeconds"_s].toDouble(), 4.0, 0.05);
    EXPECT_GE(peer.connections, 2);
    EXPECT_EQ(recordingsLeft(), QStringList());
}

TEST_F(TranscribeEndToEnd, FailedRunIsRetriedFromItsSavedRecording)
{
    const QString wav = makeWav(u"speech.wav"_s, 2);
    peer.refuseCommits = 1;
    const ProcessRun run = transcribe({wav, u"--retry-recovery"_s, u"--archive-root"_s, archiveRoot()});
    ASSERT_EQ(run.status, 0) << run.out.toStdString() << run.err.toStdString();
    const QJsonArray attempts = run.report[u"attempts"_s].toArray();
    ASSERT_EQ(attempts.size(), 2);
    EXPECT_FALSE(attempts[0][u"success"_s].toBool());
    EXPECT_TRUE(attempts[0][u"error"_s].toString().contains(u"Rate limit"_s));
    EXPECT_TRUE(attempts[1][u"success"_s].toBool());
    EXPECT_TRUE(run.report[u"success"_s].toBool());
    EXPECT_EQ(run.report[u"transcript"_s].toString(), peer.text);
    EXPECT_TRUE(run.report[u"recoveryDirectory"_s].isNull());
    EXPECT_EQ(recordingsLeft(), QStringList());
}

TEST_F(TranscribeEndToEnd, KilledMidSectionIsRecoveredFromItsArchiveByTheNextProcess)
{
    const QString wav = makeWav(u"speech.wav"_s, 8);
    QProcess child;
    child.setProcessEnvironment(environment(true));
    child.start(QStringLiteral(VORLENTIC_EXECUTABLE),
                {u"--transcribe"_s, wav, u"--realtime"_s, u"--archive-root"_s, archiveRoot()});
    ASSERT_TRUE(child.waitForStarted(10000));
    // Paced in real time: once two seconds of audio (24 kHz, 16 bits) have
    // reached the peer, the child is inside its first section with more to send.
    ASSERT_TRUE(pumpUntil([&] { return peer.audioBytes >= 2 * 48000; }, 60s));
    child.kill(); // SIGKILL: nothing of the child's own gets to end the recording
    child.waitForFinished();
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);
    const QStringList left = recordingsLeft();
    ASSERT_EQ(left.size(), 1);
    const QString folder = archiveRoot() + u'/' + left.first();
    const qint64 saved = QFileInfo(folder + u"/audio.pcm"_s).size();
    EXPECT_GT(saved, 0);

    // The next process (this one) transcribes the recording from the archive alone.
    QTemporaryDir keyFolder;
    Keychain keys{{keyFolder.path(), false, nullptr, false}};
    ASSERT_TRUE(keys.set(u"openai"_s, apiKey));
    InMemoryDefaults defaults;
    const AppBundle noHostedService;
    Settings settings{std::make_shared<InMemoryDefaults>(), ServiceDistributionMode::personal};
    settings.setUsesTalvenoraAccount(false);
    settings.setUsesHostedService(false);
    settings.setOpenAIBaseURL(peer.baseURL());
    settings.setDictationLanguages({u"en"_s});
    const qint64 sentBefore = peer.audioBytes;
    auto session
        = STTFactory::recover(folder, settings, {QHash<QString, QString>{}, &defaults, &keys, &noHostedService});
    ASSERT_TRUE(session);
    std::optional<STTResult> result;
    session->onFinal = [&](const STTResult& final) { result = final; };
    session->connect();
    ASSERT_TRUE(pumpUntil([&] { return result.has_value(); }, 60s));
    ASSERT_TRUE(result->isSuccess()) << ErrorText::userTextOf(result->error()).toStdString();
    EXPECT_EQ(result->text(), peer.text);
    EXPECT_GE(peer.audioBytes - sentBefore, saved); // every byte on disk was sent again
}

TEST_F(TranscribeEndToEnd, FailedRunWithoutRetryKeepsItsRecording)
{
    const QString wav = makeWav(u"speech.wav"_s, 2);
    peer.refuseCommits = 1;
    const ProcessRun run = transcribe({wav, u"--archive-root"_s, archiveRoot()});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(u"Rate limit"_s)) << run.err.toStdString();
    EXPECT_FALSE(run.report[u"success"_s].toBool());
    const QString folder = run.report[u"recoveryDirectory"_s].toString();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(QFileInfo(folder + u"/audio.pcm"_s).size() > 0);
    EXPECT_EQ(recordingsLeft().size(), 1);
}

TEST_F(TranscribeEndToEnd, BadInputEndsWithOneAndSaysWhy)
{
    QFile text(path(u"notes.wav"_s));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("these are words, not audio\n");
    text.close();
    QFile(path(u"empty.wav"_s)).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QDir().mkpath(path(u"folder.wav"_s)));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(u"pipe.wav"_s)).constData(), 0600), 0);
    writeTestFile(home, u"header.wav"_s, waveHeader("RIFF", 16000, 16, 0));
    // An RF64 header claiming about 9.2e18 seconds of 8-bit audio at 1 Hz.
    writeTestFile(home, u"huge.wav"_s,
                  waveHeader("RF64", 1, 8, std::numeric_limits<qint64>::max()) + QByteArray(64, 'x'));

    struct Case {
        QString file;
        QString message;
    };
    const QList<Case> cases{
        {u"notes.wav"_s, {}},
        {u"empty.wav"_s, {}},
        {u"header.wav"_s, u"The audio file holds no audio."_s},
        {u"huge.wav"_s, {}},
        {u"folder.wav"_s, u"is a folder"_s},
        {u"pipe.wav"_s, u"is not a regular file"_s},
        {u"missing.wav"_s, u"No such file"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const ProcessRun run = transcribe({path(c.file), u"--archive-root"_s, archiveRoot()});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.report.keys(), reportKeys);
        EXPECT_FALSE(run.report[u"success"_s].toBool());
        EXPECT_EQ(run.report[u"audioDurationSeconds"_s].toDouble(), 0);
        EXPECT_TRUE(run.report[u"attempts"_s].toArray().isEmpty());
        const QString error = run.report[u"error"_s].toString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(error.contains(c.message)) << error.toStdString();
        EXPECT_TRUE(run.err.contains(error)) << run.err.toStdString();
        // Nothing was saved, so nothing may claim so.
        EXPECT_FALSE(error.contains(u"saved recording"_s)) << error.toStdString();
        EXPECT_TRUE(run.report[u"recoveryDirectory"_s].isNull());
    }
    EXPECT_EQ(peer.audioBytes, 0);
    EXPECT_EQ(recordingsLeft(), QStringList());
}

TEST_F(TranscribeEndToEnd, FileCutShortWhileReadIsAFailureNotAShorterText)
{
    const QString wav = makeWav(u"speech.wav"_s, 8);
    bool cut = false;
    const ProcessRun run = transcribe({wav, u"--realtime"_s, u"--archive-root"_s, archiveRoot()}, true, [&] {
        if (!cut && peer.audioBytes > 0)
            cut = QFile::resize(wav, 44);
    });
    ASSERT_TRUE(cut);
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(run.report[u"success"_s].toBool());
    EXPECT_TRUE(run.report[u"error"_s].toString().contains(u"changed while it was read"_s))
        << run.report[u"error"_s].toString().toStdString();
    EXPECT_TRUE(run.report[u"realTime"_s].toBool());
    // What was read is kept for a retry.
    EXPECT_FALSE(run.report[u"recoveryDirectory"_s].toString().isEmpty());
}

TEST_F(TranscribeEndToEnd, UnconfiguredEngineStillReportsEveryKey)
{
    const QString wav = makeWav(u"speech.wav"_s, 1);
    const ProcessRun run = transcribe({wav, u"--archive-root"_s, archiveRoot()}, false);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.report.keys(), reportKeys);
    EXPECT_EQ(run.report[u"engine"_s].toString(), u"openai-live"_s);
    EXPECT_EQ(run.report[u"error"_s].toString(), u"Add your OpenAI API key in Settings \u2192 Account."_s);
    EXPECT_TRUE(run.report[u"finalStartsWithStableText"_s].toBool());
    EXPECT_EQ(peer.connections, 0);
}

TEST_F(TranscribeEndToEnd, UsageErrorsEndWithSixtyFour)
{
    for (const QStringList& arguments : {QStringList{}, QStringList{u"a.wav"_s, u"--inject-disconnect-after"_s}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const ProcessRun run = transcribe(arguments);
        EXPECT_EQ(run.status, 64);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_FALSE(run.err.isEmpty());
    }
}

TEST(TranscribeOptions, ReadsOptionsAnywhereAfterThePath)
{
    const auto parsed = TranscribeOptions::parse({u"a.wav"_s, u"--report"_s, u"r.json"_s, u"--realtime"_s,
                                                  u"--inject-disconnect-after"_s, u"2.5"_s, u"--report"_s, u"x"_s});
    ASSERT_TRUE(std::holds_alternative<TranscribeOptions>(parsed));
    const auto& options = std::get<TranscribeOptions>(parsed);
    EXPECT_EQ(options.path, u"a.wav"_s);
    EXPECT_EQ(options.reportPath, u"r.json"_s); // the first occurrence wins
    EXPECT_TRUE(options.realtime);
    EXPECT_EQ(options.injectDisconnectAfter, 2.5);
    EXPECT_FALSE(options.retryRecovery);

    const auto notANumber = TranscribeOptions::parse({u"a.wav"_s, u"--inject-disconnect-after"_s, u"soon"_s});
    EXPECT_FALSE(std::get<TranscribeOptions>(notANumber).injectDisconnectAfter);

    TranscribeOptions rooted;
    rooted.archiveRoot = u"~/rec"_s;
    const QHash<QString, QString> environment{{u"HOME"_s, u"/home/u"_s}, {u"VRL_ARCHIVE_ROOT"_s, u"/env"_s}};
    EXPECT_EQ(rooted.resolvedArchiveRoot(environment), u"/home/u/rec"_s);
    EXPECT_EQ(TranscribeOptions{}.resolvedArchiveRoot(environment), u"/env"_s);
    EXPECT_EQ(TranscribeOptions{}.resolvedArchiveRoot({}), QString());
}

TEST(TranscribeCommand, DeadlineFollowsPacing)
{
    EXPECT_EQ(TranscribeCommand::deadline(true, 60s), 300s);
    EXPECT_EQ(TranscribeCommand::deadline(false, 60s), 240s);
    EXPECT_EQ(TranscribeCommand::deadline(false, 0s), 180s);
    EXPECT_EQ(TranscribeCommand::pacing(true).interval, 100ms);
    EXPECT_EQ(TranscribeCommand::pacing(false).name, u"4x"_s);
}

}

// A report that cannot be written is found before anything is transcribed; one
// that fails after all leaves the transcript on standard output and keeps the
// recording.
TEST_F(TranscribeEndToEnd, AReportThatCannotBeWrittenNeverCostsTheTranscript)
{
    const QString wav = makeWav(u"speech.wav"_s, 2);
    ASSERT_TRUE(QDir().mkpath(path(u"reports"_s)));
    for (const QString& report : {path(u"missing/report.json"_s), path(u"reports"_s)}) {
        SCOPED_TRACE(report.toStdString());
        const ProcessRun run = transcribe({wav, u"--archive-root"_s, archiveRoot(), u"--report"_s, report});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.startsWith(u"Could not write evidence report: "_s)) << run.err.toStdString();
        EXPECT_EQ(run.out, QString());
    }
    EXPECT_EQ(peer.audioBytes, 0);

    // The report's folder goes away while the audio is sent.
    const QString report = path(u"reports/report.json"_s);
    bool moved = false;
    const ProcessRun run = transcribe({wav, u"--archive-root"_s, archiveRoot(), u"--report"_s, report}, true, [&] {
        if (!moved && peer.audioBytes > 0)
            moved = QDir().rename(path(u"reports"_s), path(u"gone"_s));
    });
    ASSERT_TRUE(moved);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(u"Could not write evidence report: "_s)) << run.err.toStdString();
    EXPECT_TRUE(run.report[u"success"_s].toBool()) << run.out.toStdString();
    EXPECT_EQ(run.report[u"transcript"_s].toString(), peer.text);
    const QString folder = run.report[u"recoveryDirectory"_s].toString();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(run.err.contains(u"The recording is kept in "_s + folder)) << run.err.toStdString();
    EXPECT_GT(QFileInfo(folder + u"/audio.pcm"_s).size(), 0);
    EXPECT_EQ(recordingsLeft().size(), 1);
}

// A recording folder that cannot be one is named in the failure.
TEST_F(TranscribeEndToEnd, AnUnusableRecordingFolderIsNamed)
{
    const QString wav = makeWav(u"speech.wav"_s, 1);
    writeTestFile(home, u"file-root"_s, "not a folder");
    ASSERT_TRUE(QDir().mkpath(path(u"real-root"_s)));
    ASSERT_TRUE(QFile::link(path(u"real-root"_s), path(u"linked-root"_s)));
    const std::pair<QString, QString> cases[] = {
        {path(u"file-root"_s), u"is not a folder"_s},
        {path(u"linked-root"_s), u"is a symbolic link"_s},
    };
    for (const auto& [root, why] : cases) {
        SCOPED_TRACE(root.toStdString());
        const ProcessRun run = transcribe({wav, u"--archive-root"_s, root});
        EXPECT_EQ(run.status, 1);
        const QString error = run.report[u"error"_s].toString();
        EXPECT_TRUE(error.contains(u"the recording folder "_s + root + u" "_s + why)) << error.toStdString();
    }
}
