#include "cli/CleanupCommand.h"

#include "cleanup/pipeline/CleanupModelSource.h"
#include "cleanup/pipeline/CleanupPipeline.h"
#include "cleanup/pipeline/SectionConstants.h"
#include "cleanup/pipeline/SectionSplitting.h"
#include "cleanup/rules/AppCategory.h"
#include "cleanup/rules/CleanupPolicy.h"
#include "cli/CleanupBatch.h"
#include "cli/CleanupCLI.h"
#include "cli/CleanupEvidence.h"
#include "cli/MainThreadWait.h"
#include "core/async/CancellationSource.h"
#include "core/error/ErrorText.h"
#include "core/error/FileError.h"
#include "core/io/AtomicFile.h"
#include "core/io/BoundedRead.h"
#include "core/io/JsonWriter.h"
#include "core/text/TextUtils.h"
#include "core/text/Utf8Validation.h"
#include "core/time/LiveClock.h"
#include "llm/LLMWarmup.h"
#include "product/CleanupModel.h"
#include "product/ModelTimeout.h"
#include "product/PipelineLog.h"
#include "product/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>

namespace CleanupCLI {

namespace {

const QString deadlineText = QStringLiteral("Cleanup deadline exceeded; the complete original transcript was kept");

// Written by the pipeline's callbacks, which may run on the network thread.
struct SectionLog {
    QMutex lock;
    QJsonArray checks;
};

struct RunResult {
    std::optional<CleanupPipeline::Outcome> outcome;
    std::optional<QString> error;
};

QString rewriteStyle(DictationMode mode)
{
    switch (mode) {
    case DictationMode::rewrite:
        return QStringLiteral("full");
    case DictationMode::verbatim:
        return QStringLiteral("verbatim");
    case DictationMode::clean:
    case DictationMode::light:
        break;
    }
    return QStringLiteral("light");
}

QString policyLine(const CleanupPipeline::Request& request, DictationMode mode, const Settings& settings)
{
    if (const auto reason = CleanupPipeline::fastPath(request, settings))
        return QStringLiteral("cleanup: fast path (") + *reason
            + QStringLiteral("); use --no-fast-path to send it to the model");
    const AppCategory category = AppCategories::fromBundleID(request.bundleID);
    const CleanupPolicy::Decision decision = mode == DictationMode::rewrite
        ? CleanupPolicy::decideForRewrite(request.raw, settings.cjkSpacing(), settings.spokenCommands(), category)
        : CleanupPolicy::decide(request.raw, settings.cjkSpacing(), settings.spokenCommands());
    return QStringLiteral("cleanup: policy ")
        + (decision.needsModel ? QStringLiteral("needs the model") : QStringLiteral("could skip the model"))
        + QStringLiteral(" (") + decision.reason + QStringLiteral("); mode ") + rawValue(mode)
        + QStringLiteral("; app ") + rawValue(category) + QStringLiteral("; priority ")
        + (settings.openAIPriorityTier() ? QStringLiteral("on") : QStringLiteral("off"));
}

QCoro::Task<RunResult> cleanOnce(CleanupPipeline::Request request, Settings* settings,
                                 LongTextProcessing::Tuning tuning, std::shared_ptr<VynDeciding> vyn,
                                 std::shared_ptr<SectionLog> log, std::function<void(const QString&)> print,
                                 CancellationToken cancellation)
{
    RunResult result;
    try {
        const auto inspect = [log](int section, const QString& original, const QString& proposed, bool accepted,
                                   const QString& reason) {
            QMutexLocker locker(&log->lock);
            log->checks.append(QJsonObject{{QStringLiteral("section"), section},
                                           {QStringLiteral("original"), original},
                                           {QStringLiteral("proposed"), proposed},
                                           {QStringLiteral("accepted"), accepted},
                                           {QStringLiteral("reason"), reason}});
        };
        const auto progress = [log, print](int started, int count) {
            QMutexLocker locker(&log->lock);
            print(QStringLiteral("cleanup: section %1 of %2").arg(started).arg(count));
        };
        LongTextProcessing::RunEnvironment environment;
        environment.call.cancellation = cancellation;
        // No client: the pipeline asks the model source only when it needs a
        // model, so a fast path runs without a key; a refusal arrives as the
        // outcome's lastError beside the locally cleaned text.
        auto running = CleanupPipeline::run(std::move(request), *settings, nullptr, std::move(tuning), std::move(vyn),
                                            inspect, progress, environment);
        result.outcome = co_await running;
        result.error = result.outcome->lastError;
    } catch (...) {
        result.error = ErrorText::userTextOf(std::current_exception());
    }
    co_return result;
}

// Why the run cannot reach its model at all, asked before a long transcript's
// local work (seconds of it before the first call): none when the provider
// answers, when the check cannot tell, when there is no model to ask (the
// run reports that itself), or when the run would not ask the model anyway.
std::optional<QString> unreachableModel(Settings& settings, const CleanupPipeline::Request& request)
{
    try {
        CleanupModelSource::make(settings);
    } catch (...) {
        return std::nullopt;
    }
    const auto reason
        = MainThreadWait::wait([&] { return LLMWarmup::unreachableReason(settings); }, std::chrono::seconds(10));
    if (!reason || !*reason || CleanupPipeline::fastPath(request, settings))
        return std::nullopt;
    return *reason;
}

CleanupPipeline::Outcome verbatimOutcome(const QString& transcript)
{
    CleanupPipeline::Outcome outcome;
    outcome.text = transcript;
    outcome.note = QStringLiteral("verbatim");
    outcome.fastPath = true;
    return outcome;
}

}

bool runCleanup(const QString& transcript, const std::optional<QString>& inputFile,
                const std::optional<QString>& reportPath, const Options& options, const CommandEnvironment& given)
{
    const CommandEnvironment environment = given.completed();
    Settings& settings = *environment.settings;
    Clock& clock = LiveClock::shared();
    const Clock::Duration started = clock.uptime();
    const QStringList chunks = LongTextProcessing::chunks(transcript, LongTextProcessing::sectionCharacterLimit);
    const DictationMode mode = options.mode(settings);

    const std::optional<Clock::Duration> modelTimeout = ModelTimeout::checked(settings);
    if (!modelTimeout) {
        environment.err(ModelTimeout::refusal(settings));
        return false;
    }
    // A report that could never be written must not cost a model call.
    if (reportPath) {
        if (const auto problem = AtomicFile::targetProblem(*reportPath)) {
            environment.err(QStringLiteral("Could not write cleanup evidence: ") + *problem);
            return false;
        }
    }
    const VynChoice vyn
        = resolveVyn(mode, options, settings, QStringLiteral("cleanup"), environment.vynKey, environment.out);
    if (!vyn.ok)
        return false;
    LongTextProcessing::Tuning tuning;
    tuning.hedging = options.hedging;
    PipelineLog::setEnabled(false);

    CleanupEvidence evidence;
    evidence.inputFile = inputFile;
    evidence.model = rawValue(resolved(settings.cleanupModel()));
    evidence.inputText = transcript;
    for (const QString& chunk : chunks)
        evidence.chunkCharacters.append(TextUtils::graphemeCount(chunk));
    evidence.rewriteStyle = rewriteStyle(mode);
    evidence.vyn = vyn.decider != nullptr;
    evidence.hedging = options.hedging;

    auto log = std::make_shared<SectionLog>();
    RunResult result;
    if (mode == DictationMode::verbatim) {
        result.outcome = verbatimOutcome(transcript);
    } else {
        const CleanupPipeline::Request request
            = options.request(transcript, mode, settings, std::nullopt, std::nullopt);
        // A long transcript's local work takes seconds before its first call:
        // a model that cannot be reached at all ends the run before it.
        const std::optional<QString> unreachable
            = chunks.size() > 1 ? unreachableModel(settings, request) : std::nullopt;
        if (unreachable) {
            result.error = unreachable;
        } else {
            environment.out(policyLine(request, mode, settings));
            const auto deadline = cleanupDeadline(chunks.size(), *modelTimeout, mode == DictationMode::rewrite);
            CancellationSource cancel;
            const auto finished = MainThreadWait::wait(
                [&] {
                    return cleanOnce(request, &settings, tuning, vyn.decider, log, environment.out, cancel.token());
                },
                deadline);
            if (finished) {
                result = *finished;
            } else {
                // Nothing waits for the cancelled run; a late result is ignored.
                cancel.cancel();
                evidence.finishedInTime = false;
                result.error = deadlineText;
            }
        }
    }

    if (result.outcome) {
        const CleanupPipeline::Outcome& outcome = *result.outcome;
        evidence.outputText = outcome.text;
        evidence.fastPath = outcome.fastPath;
        evidence.note = outcome.note;
        if (outcome.result) {
            evidence.fallbackCount = outcome.result->fallbackCount;
            evidence.guardFallbackCount = outcome.result->guardFallbackCount;
            for (const auto& section : outcome.result->sections)
                evidence.sections.append(QJsonObject::fromVariantMap(section.dictionary()));
        }
    }
    evidence.error = result.error;
    {
        QMutexLocker locker(&log->lock);
        evidence.sectionChecks = log->checks;
    }
    evidence.elapsedSeconds = std::chrono::duration<double>(clock.uptime() - started).count();

    JsonWriter::Options pretty;
    pretty.pretty = true;
    const QByteArray json = JsonWriter::write(evidence.toJson(), pretty);
    if (reportPath) {
        try {
            writeEvidence(*reportPath, json);
        } catch (...) {
            environment.err(QStringLiteral("Could not write cleanup evidence: ")
                            + ErrorText::userTextOf(std::current_exception()));
            return false;
        }
    }
    environment.out(QString::fromUtf8(json));
    if (!evidence.success())
        environment.err(QStringLiteral("cleanup failed: ") + evidence.error.value_or(deadlineText));
    return evidence.success();
}

int runCleanupCommand(const QStringList& arguments, const CommandEnvironment& environment)
{
    const Options options = parse(arguments);
    if (options.error) {
        environment.err(*options.error);
        return 64;
    }
    const QString text = options.positional.join(QLatin1Char(' '));
    if (text.trimmed().isEmpty()) {
        environment.err(QStringLiteral("usage: --cleanup TEXT [cleanup flags]"));
        return 64;
    }
    return runCleanup(text, std::nullopt, std::nullopt, options, environment) ? 0 : 1;
}

int runCleanupFileCommand(const QStringList& arguments, const CommandEnvironment& environment)
{
    const Options options = parse(arguments);
    if (options.error) {
        environment.err(*options.error);
        return 64;
    }
    if (options.positional.isEmpty()) {
        environment.err(QStringLiteral("usage: --cleanup-file PATH [--report JSON_PATH] [cleanup flags]"));
        return 64;
    }
    const QString path = options.positional.first();
    QByteArray bytes;
    try {
        // A transcript is text a person spoke; anything near this size is not one.
        bytes = BoundedRead::regularFile(path, transcriptFileLimit);
    } catch (const FileError& error) {
        environment.err(QStringLiteral("Could not read transcript: ") + error.description());
        return 1;
    }
    // Replacing bad bytes would clean, and report as a success, text the user never wrote.
    if (const auto offset = Utf8Validation::firstInvalidByte(bytes)) {
        environment.err(
            QStringLiteral("Could not read transcript: the file is not UTF-8 text (invalid byte at offset %1)")
                .arg(*offset));
        return 1;
    }
    const QString inputFile = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return runCleanup(QString::fromUtf8(bytes), inputFile, options.reportPath, options, environment) ? 0 : 1;
}

int runCleanupOnStandardStreams(const QStringList& arguments)
{
    return runCleanupCommand(arguments, standardStreams());
}

int runCleanupFileOnStandardStreams(const QStringList& arguments)
{
    return runCleanupFileCommand(arguments, standardStreams());
}

}
