#include "cli/CleanupBatchCommand.h"

#include "cleanup/prompts/FullRewriteTemplate.h"
#include "cli/CleanupBatchEvaluation.h"
#include "cli/CleanupBatchRun.h"
#include "cli/CleanupBatchSummary.h"
#include "cli/CleanupCLI.h"
#include "core/error/ErrorText.h"
#include "core/io/AtomicFile.h"
#include "core/io/JsonWriter.h"
#include "core/time/LiveClock.h"
#include "product/CleanupModel.h"
#include "product/ModelTimeout.h"
#include "product/PipelineLog.h"
#include "product/Settings.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

namespace CleanupCLI {

namespace {

// A batch gets 40 s per item, and never less than two minutes.
std::chrono::milliseconds batchDeadline(qsizetype count)
{
    return std::chrono::seconds(std::max<qint64>(qint64(count) * 40, 120));
}

QString progressLine(int index, int count, const QString& id, const QJsonObject& record)
{
    return QStringLiteral("cleanup-batch: %1/%2 %3 %4 %5 ms")
        .arg(index + 1)
        .arg(count)
        .arg(id, record.value(QLatin1String("itemTier")).toString())
        .arg(qint64(record.value(QLatin1String("totalMs")).toDouble()));
}

}

std::optional<Preflight> preflight(const QString& input, const Options& options, const QString& templateText,
                                   const Settings& settings, const PrintLine& err)
{
    const std::optional<Batch> batch = readBatch(input, err);
    if (!batch)
        return std::nullopt;
    for (const QString& id : batch->skipped)
        err(QStringLiteral("cleanup-batch: skipped %1: it has no \"raw\" text").arg(id));
    const DictationMode mode = options.mode(settings);
    if (const auto refusal = styleRefusal(batch->items, mode, settings.rewritePromptOverride(), templateText)) {
        err(*refusal);
        return std::nullopt;
    }
    return Preflight{batch->items, batch->layoutHint, mode};
}

bool runBatch(const QString& input, const QString& output, const Options& options, const CommandEnvironment& given)
{
    const CommandEnvironment environment = given.completed();
    Settings& settings = *environment.settings;
    const QString writeFailure = QStringLiteral("Could not write ") + output + QStringLiteral(": ");
    const std::optional<Preflight> ready
        = preflight(input, options, FullRewriteTemplate::current(), settings, environment.err);
    if (!ready)
        return false;
    // The items' own model calls read it; refused once, before any of them runs.
    if (!ModelTimeout::checked(settings)) {
        environment.err(ModelTimeout::refusal(settings));
        return false;
    }
    // A report that could never be written must not cost a model call.
    if (const auto problem = AtomicFile::targetProblem(output)) {
        environment.err(writeFailure + *problem);
        return false;
    }
    std::shared_ptr<const LLMClient> client;
    if (ready->mode != DictationMode::verbatim) {
        try {
            client = environment.makeClient(settings);
        } catch (...) {
            environment.err(QStringLiteral("No cleanup model: ") + ErrorText::userTextOf(std::current_exception()));
            return false;
        }
    }
    const VynChoice vyn = resolveVyn(ready->mode, options, settings, QStringLiteral("cleanup-batch"),
                                     environment.vynKey, environment.out);
    if (!vyn.ok)
        return false;
    PipelineLog::setEnabled(false);

    Clock& clock = LiveClock::shared();
    const Clock::Duration started = clock.uptime();
    const QList<Item>& items = ready->items;
    const int count = int(items.size());
    QList<std::optional<QJsonObject>> records(count);
    // Shared by the items, which never change it; an item with settings of
    // its own runs on a copy.
    const std::shared_ptr<Settings> batchSettings(&settings, [](Settings*) {});
    const bool complete = runItems(
        count, options.concurrency,
        [&](int index, CancellationToken token) {
            return evaluate(items[index], ready->mode, options, batchSettings, client, vyn.decider, ready->layoutHint,
                            std::move(token));
        },
        [&](int index, const QJsonObject& record) {
            records[index] = record;
            environment.out(progressLine(index, count, items[index].id, record));
        },
        environment.batchDeadline.value_or(batchDeadline(count)));

    QList<QJsonObject> finished;
    QJsonArray written;
    for (const auto& record : records) {
        if (record) {
            finished.append(*record);
            written.append(*record);
        }
    }
    BatchFacts facts;
    facts.mode = ready->mode;
    facts.model = rawValue(resolved(settings.cleanupModel()));
    facts.wallSeconds = std::chrono::duration<double>(clock.uptime() - started).count();
    facts.vyn = vyn.decider != nullptr;
    facts.hedging = options.hedging;
    facts.repair = options.repair;
    facts.layoutHint = ready->layoutHint;
    facts.simulateEarly = options.simulateEarly;
    const QJsonObject summary = batchSummary(finished, facts);

    JsonWriter::Options pretty;
    pretty.pretty = true;
    try {
        AtomicFile::write(
            output,
            JsonWriter::write(QJsonObject{{QStringLiteral("items"), written}, {QStringLiteral("summary"), summary}},
                              pretty),
            0644);
    } catch (...) {
        environment.err(writeFailure + ErrorText::userTextOf(std::current_exception()));
        return false;
    }
    environment.out(QString::fromUtf8(JsonWriter::write(summary, pretty)));
    const auto cleaned = std::count_if(finished.cbegin(), finished.cend(), [](const QJsonObject& record) {
        return !record.value(QLatin1String("error")).isString();
    });
    if (complete && cleaned == 0) {
        environment.err(count == 0 ? QStringLiteral("cleanup-batch: no item to clean in ") + input
                                   : QStringLiteral("cleanup-batch: no item was cleaned; the %1 records with their "
                                                    "errors were written to ")
                                         .arg(count)
                                + output);
        return false;
    }
    if (!complete) {
        environment.err(QStringLiteral("cleanup-batch: deadline exceeded; the records of the %1 of %2 items that "
                                       "finished were written to ")
                            .arg(finished.size())
                            .arg(count)
                        + output);
        return false;
    }
    return true;
}

int runBatchCommand(const QStringList& arguments, const CommandEnvironment& environment)
{
    const Options options = parse(arguments);
    if (options.error) {
        environment.err(*options.error);
        return 64;
    }
    if (options.positional.size() != 2) {
        environment.err(QStringLiteral("usage: --cleanup-batch IN.json OUT.json [--concurrency N] [cleanup flags]"));
        return 64;
    }
    return runBatch(options.positional[0], options.positional[1], options, environment) ? 0 : 1;
}

int runBatchOnStandardStreams(const QStringList& arguments)
{
    return runBatchCommand(arguments, standardStreams());
}

}
