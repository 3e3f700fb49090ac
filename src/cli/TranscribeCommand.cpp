#include "cli/TranscribeCommand.h"

#include "audio/AudioFileError.h"
#include "cli/StandardStreams.h"
#include "engines/STTFactory.h"

#include "stt/DurableSTTSession.h"
#include "stt/STTResult.h"

#include "audio/PCMFileReader.h"
#include "audio/PCMTiming.h"

#include "product/STTError.h"
#include "product/Settings.h"

#include "core/EnumTable.h"
#include "core/error/AppError.h"
#include "core/error/ErrorText.h"
#include "core/io/AtomicFile.h"
#include "core/io/JsonWriter.h"
#include "core/io/ProcessContext.h"
#include "core/shared/LifetimeGuard.h"
#include "core/text/TextUtils.h"
#include "core/time/Durations.h"
#include "core/time/LiveClock.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace TranscribeCommand {

Pacing pacing(bool realTime)
{
    if (realTime)
        return {100ms, u"real time"_s, 2};
    return {25ms, u"4x"_s, 1};
}

Clock::Duration deadline(bool realTime, Clock::Duration audio)
{
    using std::chrono::seconds;
    const Clock::Duration paced
        = Durations::plus(Durations::times(audio, pacing(realTime).deadlineFactor), seconds(180));
    // Whole seconds, rounded up; saturated, since the length comes from the file.
    return Durations::saturatingCast<Clock::Duration>(
        std::chrono::ceil<seconds>(std::max<Clock::Duration>(seconds(180), paced)));
}

namespace {

QString describe(const std::exception_ptr& error)
{
    return ErrorText::userTextOf(error);
}

qint64 millisecondsOf(Clock::Duration duration)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
}

double secondsOf(Clock::Duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

const QString noAudioText = u"The audio file holds no audio."_s;

// A pipe, a device or a folder would block the reader or feed it something
// that is no recording; say so before anything is opened.
void requireRegularFile(const QString& path)
{
    struct stat status { };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        const int error = errno;
        throw AudioFileError::unreadable(path, QString::fromLocal8Bit(std::strerror(error)));
    }
    if (S_ISDIR(status.st_mode))
        throw AudioFileError::notRegular(u"The audio file %1 is a folder."_s.arg(path));
    if (!S_ISREG(status.st_mode))
        throw AudioFileError::notRegular(u"The audio file %1 is not a regular file."_s.arg(path));
}

// The state of one run. Everything runs on the main thread: the feeding
// timer, the waiting loop and the sessions' callbacks.
class TranscribeRun {
public:
    TranscribeRun(TranscribeOptions options, const Environment& environment)
        : m_options(std::move(options))
        , m_environment(environment)
        , m_settings(environment.settings ? *environment.settings : Settings::shared())
        , m_clock(environment.clock ? *environment.clock : LiveClock::shared())
    {
    }

    ~TranscribeRun()
    {
        m_tick.cancel();
        m_deadline.cancel();
    }

    int run();

private:
    struct Attempt {
        bool success;
        std::optional<QString> error;
        double elapsedSeconds;
    };

    Clock::Duration now() const { return m_clock.uptime(); }
    void print(const QString& line) const { m_environment.out(line); }
    void attach(DurableSTTSession& session, const QString& progressPrefix, bool withPartials);
    void scheduleTick();
    void tick();
    void feedFailed(std::exception_ptr error);
    void complete(const STTResult& result);
    void finishRun();
    void timeOut();
    QJsonObject report() const;
    int emitReport();

    const TranscribeOptions m_options;
    const Environment& m_environment;
    Settings& m_settings;
    Clock& m_clock;
    bool m_realTime = false;
    Pacing m_pacing{};
    QString m_archiveRoot;

    std::unique_ptr<PCMFileReader> m_reader;
    std::unique_ptr<DurableSTTSession> m_first;
    std::unique_ptr<DurableSTTSession> m_recovery;
    DurableSTTSession* m_active = nullptr;
    TimerHandle m_tick;
    TimerHandle m_deadline;
    QEventLoop* m_loop = nullptr;

    Clock::Duration m_start{};
    Clock::Duration m_attemptStart{};
    std::optional<Clock::Duration> m_releasedAt;
    QString m_engine;
    Clock::Duration m_audioDuration{0};
    bool m_completed = false;
    bool m_success = false;
    // The saved recording of a success, removed once the report is written.
    std::optional<QString> m_keptUntilReported;
    QString m_transcript;
    std::optional<QString> m_error;
    std::optional<QString> m_recoveryDirectory;
    Clock::Duration m_capturedAudio{};
    std::vector<Attempt> m_attempts;
    std::optional<qint64> m_releaseToFinalMs;
    bool m_retried = false;
    bool m_faultInjected = false;
    qint64 m_sentBytes = 0;
    int m_partialCount = 0;
    int m_stableTextEvents = 0;
    QString m_lastStableText;
    QStringList m_stableTexts;
    std::vector<Clock::Duration> m_stableTimes;
    qsizetype m_stableCharactersAtRelease = 0;

    LifetimeGuard m_lifetime;
};

int TranscribeRun::run()
{
    m_realTime = m_options.realtime || m_settings.sttEngine() == STTEngine::assemblyAI;
    m_pacing = pacing(m_realTime);
    m_archiveRoot = m_options.resolvedArchiveRoot(m_environment.environment);
    m_start = now();
    m_attemptStart = m_start;
    m_engine = rawValue(m_settings.sttEngine());

    // A report that could never be written must not cost a transcription.
    if (m_options.reportPath) {
        if (const auto problem = AtomicFile::targetProblem(*m_options.reportPath)) {
            m_environment.err(u"Could not write evidence report: "_s + *problem);
            return 1;
        }
    }

    try {
        m_first = STTFactory::make(m_settings, m_archiveRoot);
        requireRegularFile(m_options.path);
        m_reader = std::make_unique<PCMFileReader>(m_options.path, m_first->sampleRate());
        m_audioDuration = m_reader->duration();
    } catch (...) {
        m_error = describe(std::current_exception());
        m_audioDuration = Clock::Duration::zero();
        m_reader.reset();
        if (m_first)
            m_first->cancel();
        m_first.reset();
        return emitReport();
    }

    m_active = m_first.get();
    m_engine = m_first->engineName();
    attach(*m_first, u"progress: "_s, true);
    m_first->connect();
    print(u"engine: %1, audio: %2 seconds, pacing: %3"_s.arg(
        m_engine, QString::number(secondsOf(m_audioDuration), 'f', 3), m_pacing.name));
    scheduleTick();

    QEventLoop loop;
    m_loop = &loop;
    m_deadline = m_clock.schedule(deadline(m_realTime, m_audioDuration), [&loop] { loop.quit(); });
    if (!m_completed)
        loop.exec();
    m_loop = nullptr;
    m_deadline.cancel();
    if (!m_completed)
        timeOut();
    return emitReport();
}

void TranscribeRun::attach(DurableSTTSession& session, const QString& progressPrefix, bool withPartials)
{
    const auto watcher = m_lifetime.watch();
    if (withPartials) {
        session.onPartial = [this, watcher](const QString& text) {
            if (!watcher.alive())
                return;
            ++m_partialCount;
            if (m_partialCount == 1 || m_partialCount % 100 == 0)
                print(u"partial: %1 characters, %2 seconds elapsed"_s.arg(TextUtils::graphemeCount(text))
                          .arg(qint64(secondsOf(now() - m_start))));
        };
        session.onStableText = [this, watcher](const QString& text) {
            if (!watcher.alive())
                return;
            ++m_stableTextEvents;
            m_lastStableText = text;
            m_stableTexts << text;
            m_stableTimes.push_back(now());
            if (!m_releasedAt)
                m_stableCharactersAtRelease = TextUtils::graphemeCount(text);
        };
    }
    session.onProgress = [this, watcher, progressPrefix](const QString& message) {
        if (watcher.alive())
            print(progressPrefix + message);
    };
    session.onFinal = [this, watcher](const STTResult& result) {
        if (watcher.alive())
            complete(result);
    };
}

void TranscribeRun::scheduleTick()
{
    m_tick = m_clock.schedule(m_pacing.interval, [this, watcher = m_lifetime.watch()] {
        if (watcher.alive())
            tick();
    });
}

void TranscribeRun::tick()
{
    if (m_completed)
        return;
    std::optional<QByteArray> chunk;
    try {
        chunk = m_reader->nextChunk();
    } catch (...) {
        feedFailed(std::current_exception());
        return;
    }
    if (!chunk) {
        // A file cut short while it was read ends before the length its
        // header promised; transcribing the rest as the whole would report
        // a shorter text as a success.
        const Clock::Duration sent = PCMTiming(m_first->sampleRate()).ofBytes(m_sentBytes);
        if (sent + std::chrono::milliseconds(500) < m_audioDuration) {
            feedFailed(std::make_exception_ptr(STTError::connection(
                u"The audio file ended after %1 of its %2 seconds; it changed while it was read."_s.arg(
                    QString::number(secondsOf(sent), 'f', 1), QString::number(secondsOf(m_audioDuration), 'f', 1)))));
            return;
        }
        m_releasedAt = now();
        m_first->finish();
        return;
    }
    if (!chunk->isEmpty()) {
        m_first->sendAudio(*chunk);
        m_sentBytes += chunk->size();
    }
    if (m_options.injectDisconnectAfter && !m_faultInjected) {
        const double seconds = double(m_sentBytes) / 2 / m_first->sampleRate();
        if (seconds >= *m_options.injectDisconnectAfter) {
            m_first->injectDisconnect();
            m_faultInjected = true;
            print(u"fault: injected transport disconnect after %1 captured seconds"_s.arg(seconds));
        }
    }
    scheduleTick();
}

void TranscribeRun::feedFailed(std::exception_ptr error)
{
    m_first->cancel();
    complete(STTResult::failure(std::move(error)));
}

void TranscribeRun::complete(const STTResult& result)
{
    if (m_completed)
        return;
    if (!m_releaseToFinalMs && m_releasedAt)
        m_releaseToFinalMs = millisecondsOf(now() - *m_releasedAt);
    m_capturedAudio = std::max(m_capturedAudio, m_active->captured());
    const std::optional<QString> folder = m_active->recoveryURL();
    m_recoveryDirectory = folder;
    const double elapsed = secondsOf(now() - m_attemptStart);

    // A file with no audio gave the provider nothing to transcribe: an empty
    // text is then no transcript, whether or not the provider could be reached.
    if (result.isSuccess() && m_sentBytes == 0) {
        m_error = noAudioText;
        finishRun();
        return;
    }
    if (result.isSuccess()) {
        m_transcript = result.text();
        m_success = true;
        m_attempts.push_back({true, std::nullopt, elapsed});
        // The recording goes once the result is safe: after the report is
        // written (emitReport), never before.
        m_keptUntilReported = folder;
        m_recoveryDirectory.reset();
        finishRun();
        return;
    }

    const QString failure = describe(result.error());
    m_attempts.push_back({false, failure, elapsed});
    if (m_options.retryRecovery && !m_retried && folder) {
        m_retried = true;
        // The failed session lets go of the folder so the retry can own it.
        m_active->checkpointRecording();
        m_active->releaseRecoveryOwnership();
        try {
            m_recovery = STTFactory::recover(*folder, m_settings);
        } catch (...) {
            m_error = describe(std::current_exception());
            finishRun();
            return;
        }
        m_active = m_recovery.get();
        m_attemptStart = now();
        attach(*m_recovery, u"recovery: "_s, false);
        m_recovery->connect();
        return;
    }
    m_error = failure;
    finishRun();
}

void TranscribeRun::finishRun()
{
    m_completed = true;
    m_tick.cancel();
    if (m_loop)
        m_loop->quit();
}

void TranscribeRun::timeOut()
{
    m_tick.cancel();
    // The checkpoint comes first: a cancelled session no longer closes its
    // archive, and the saved recording is what the user is left with.
    m_active->checkpointRecording();
    m_active->cancel();
    m_recoveryDirectory = m_active->recoveryURL();
    m_capturedAudio = m_active->captured();
    m_error = m_recoveryDirectory ? u"CLI deadline exceeded; saved recording retained"_s
                                  : u"CLI deadline exceeded; no recording was saved"_s;
}

QJsonObject TranscribeRun::report() const
{
    QJsonArray attempts;
    for (const Attempt& attempt : m_attempts)
        attempts.append(QJsonObject{{u"success"_s, attempt.success},
                                    {u"error"_s, attempt.error ? QJsonValue(*attempt.error) : QJsonValue()},
                                    {u"elapsedSeconds"_s, attempt.elapsedSeconds}});
    QJsonArray stableMs;
    for (const Clock::Duration at : m_stableTimes)
        stableMs.append(m_releasedAt ? millisecondsOf(at - *m_releasedAt) : -millisecondsOf(at - m_start));

    DurableSTTSession::CommitStats stats;
    if (m_active)
        stats = m_active->commitStats();
    auto optionalText = [](const std::optional<QString>& text) { return text ? QJsonValue(*text) : QJsonValue(); };
    return {
        {u"success"_s, m_success},
        {u"engine"_s, m_engine},
        {u"source"_s, u"audio_file"_s},
        {u"inputFile"_s, QDir::cleanPath(QFileInfo(m_options.path).absoluteFilePath())},
        {u"audioDurationSeconds"_s, secondsOf(m_audioDuration)},
        {u"capturedAudioSeconds"_s, secondsOf(m_capturedAudio)},
        {u"elapsedSeconds"_s, secondsOf(now() - m_start)},
        {u"transcript"_s, m_transcript},
        {u"error"_s, optionalText(m_error)},
        {u"recoveryDirectory"_s, optionalText(m_recoveryDirectory)},
        {u"realTime"_s, m_realTime},
        {u"faultInjected"_s, m_faultInjected},
        {u"attempts"_s, attempts},
        {u"releaseToFinalMs"_s, m_releaseToFinalMs ? QJsonValue(*m_releaseToFinalMs) : QJsonValue()},
        {u"stableTextEvents"_s, m_stableTextEvents},
        {u"stableCharactersAtRelease"_s, qint64(m_stableCharactersAtRelease)},
        {u"stableTexts"_s, QJsonArray::fromStringList(m_stableTexts)},
        {u"stableTextMsAfterRelease"_s, stableMs},
        {u"finalStartsWithStableText"_s, !m_success || m_transcript.startsWith(m_lastStableText)},
        {u"softCommits"_s, stats.softCommits},
        {u"tailSeconds"_s, secondsOf(stats.tail)},
        {u"tailSkipped"_s, stats.tailSkipped},
        {u"speculations"_s, stats.speculations},
        {u"speculativeFinish"_s, stats.speculativeFinish},
        {u"guessedSeconds"_s, secondsOf(stats.guessed)},
        {u"shadowSentSeconds"_s, secondsOf(stats.shadowSent)},
    };
}

int TranscribeRun::emitReport()
{
    QByteArray json = JsonWriter::write(report(), {true, true, true});
    if (m_options.reportPath) {
        try {
            AtomicFile::write(*m_options.reportPath, json + '\n', 0644);
        } catch (...) {
            // The result is still the user's: it goes to standard output, and
            // the recording stays where the report says.
            const QString line = u"Could not write evidence report: "_s + describe(std::current_exception());
            m_environment.err(line);
            if (m_keptUntilReported) {
                m_recoveryDirectory = m_keptUntilReported;
                json = JsonWriter::write(report(), {true, true, true});
                m_environment.err(u"The recording is kept in "_s + *m_keptUntilReported);
            }
            print(QString::fromUtf8(json));
            return 1;
        }
    }
    if (m_success && m_active)
        m_active->discardRecording();
    print(QString::fromUtf8(json));
    if (m_success)
        return 0;
    m_environment.err(u"vorlentic: transcription failed: "_s + m_error.value_or(u"no transcript"_s));
    return 1;
}

}

int run(const QStringList& arguments, const Environment& environment)
{
    auto parsed = TranscribeOptions::parse(arguments);
    if (auto* usage = std::get_if<QString>(&parsed)) {
        environment.err(*usage);
        return 64;
    }
    TranscribeRun run(std::get<TranscribeOptions>(std::move(parsed)), environment);
    return run.run();
}

int runOnStandardStreams(const QStringList& arguments)
{
    Environment environment;
    environment.out = &StandardStreams::out;
    environment.err = &StandardStreams::err;
    environment.environment = ProcessContext::environment();
    return run(arguments, environment);
}

}
