// The batch cleanup command's own cost: 100 transcripts at concurrency 8
// through the production pipeline and the real model client, against a
// loopback provider that answers every request at once, with the report
// written. What remains is the command's work: scheduling, HTTP on
// loopback, the pipeline's checks, the records and the summary.
#include "cli/CleanupBatchCommand.h"
#include "cli/CleanupCLI.h"
#include "core/store/InMemoryDefaults.h"
#include "llm/FakeProvider.h"
#include "llm/OpenAIChatClient.h"
#include "product/CleanupModel.h"
#include "product/PipelineLog.h"
#include "product/Settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int itemCount = 100;

QByteArray batchFile()
{
    const QStringList sentences{
        QStringLiteral("so I looked at the release notes this morning and they look mostly fine"),
        QStringLiteral("we should probably ship the update on thursday because the demo is on friday"),
        QStringLiteral("the build takes twenty minutes which is a bit slow for the team"),
        QStringLiteral("can you check the config in settings.json and send the report to lina"),
        QStringLiteral("we have 3 open bugs and about 1,200 users on the beta today"),
        QStringLiteral("I think the onboarding flow needs another pass before we show it to customers"),
    };
    QJsonArray items;
    for (int i = 0; i < itemCount; ++i) {
        const QString raw = sentences[i % sentences.size()] + QStringLiteral(" and ")
            + sentences[(i / sentences.size() + i + 1) % sentences.size()];
        items.append(QJsonObject{{QStringLiteral("id"), i + 1}, {QStringLiteral("raw"), raw}});
    }
    return QJsonDocument(items).toJson();
}

// The section between the request's transcript tags, with a capital and a
// full stop: what a light cleanup returns.
FakeProvider::Response instantCleanup(const FakeProvider::Request& request)
{
    QString user;
    for (const QJsonValue& message : request.json()[QStringLiteral("messages")].toArray()) {
        if (message[QStringLiteral("role")].toString() == QLatin1String("user"))
            user = message[QStringLiteral("content")].toString();
    }
    const qsizetype open = user.indexOf(QStringLiteral("<transcript>"));
    const qsizetype close = user.lastIndexOf(QStringLiteral("</transcript>"));
    QString text = open < 0 || close < open ? user : user.mid(open + 12, close - open - 12).trimmed();
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    text += QLatin1Char('.');
    const QJsonObject message{{QStringLiteral("role"), QStringLiteral("assistant")},
                              {QStringLiteral("content"), text},
                              {QStringLiteral("refusal"), QJsonValue::Null}};
    const QJsonObject body{{QStringLiteral("choices"),
                            QJsonArray{QJsonObject{{QStringLiteral("index"), 0},
                                                   {QStringLiteral("message"), message},
                                                   {QStringLiteral("finish_reason"), QStringLiteral("stop")}}}}};
    return FakeProvider::Response::json(200, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

void BM_CleanupBatch100ItemsConcurrency8(benchmark::State& state)
{
    PipelineLog::setEnabled(false);
    FakeProvider provider;
    provider.setFallback(instantCleanup);
    QTemporaryDir folder;
    const QString input = folder.filePath(QStringLiteral("in.json"));
    const QString output = folder.filePath(QStringLiteral("out.json"));
    {
        QFile file(input);
        file.open(QIODevice::WriteOnly);
        file.write(batchFile());
    }
    Settings settings(std::make_shared<InMemoryDefaults>());
    settings.setOpenAIBaseURL(provider.baseURL());
    settings.setDictationLanguages({QStringLiteral("en")});
    // A named model: the automatic choice would ask the key store.
    settings.setCleanupModel(CleanupModel::luna6);

    QStringList failures;
    CleanupCLI::CommandEnvironment environment;
    environment.out = [](const QString&) {};
    environment.err = [&failures](const QString& line) { failures.append(line); };
    environment.settings = &settings;
    environment.makeClient = [](const Settings& chosen) -> std::shared_ptr<const LLMClient> {
        return std::make_shared<OpenAIChatClient>(QStringLiteral("sk-bench-0123456789abcdef"), chosen.openAIBaseURL(),
                                                  QStringLiteral("gpt-6-luna"));
    };
    environment.vynKey = [] { return std::nullopt; };
    const CleanupCLI::Options options
        = CleanupCLI::parse({QStringLiteral("--concurrency"), QStringLiteral("8"), QStringLiteral("--mode"),
                             QStringLiteral("light"), QStringLiteral("--no-fast-path")});
    for (auto _ : state) {
        if (!CleanupCLI::runBatch(input, output, options, environment)) {
            state.SkipWithError(failures.join(QLatin1Char(' ')).toStdString().c_str());
            break;
        }
    }

    QFile report(output);
    report.open(QIODevice::ReadOnly);
    const QJsonObject summary
        = QJsonDocument::fromJson(report.readAll()).object()[QStringLiteral("summary")].toObject();
    const double wallMs = summary[QStringLiteral("wallSeconds")].toDouble() * 1000;
    state.counters["wall_ms"] = wallMs;
    state.counters["per_item_ms"] = wallMs / itemCount;
    state.counters["item_median_ms"] = summary[QStringLiteral("medianMs")].toDouble();
    state.counters["errors"] = summary[QStringLiteral("errors")].toDouble();
    state.counters["requests"] = double(provider.requests().size()) / double(state.iterations());
}
BENCHMARK(BM_CleanupBatch100ItemsConcurrency8)->Unit(benchmark::kMillisecond)->UseRealTime();

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
