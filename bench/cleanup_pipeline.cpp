// The pipeline's own work for a 1,000-word transcript in clean mode, against
// a model client that answers at once: the whole entry (sections, schedule,
// the light tier's checks, joining, post-passes), and the local checks alone,
// so the difference is the scheduling and bookkeeping of the run.
#include "cleanup/pipeline/CleanupPipeline.h"
#include "cleanup/pipeline/ModelReply.h"
#include "cleanup/pipeline/SectionJoining.h"
#include "cleanup/pipeline/SectionSplitting.h"
#include "cleanup/prompts/CleanupPrompt.h"
#include "cleanup/rules/CleanupLanguagePolicy.h"
#include "cleanup/rules/DictationPunctuation.h"
#include "cleanup/rules/LocalCleanup.h"
#include "cleanup/rules/MeaningGuard.h"
#include "cleanup/rules/MixedLanguageGuard.h"
#include "core/store/InMemoryDefaults.h"
#include "llm/LLMClient.h"
#include "product/PipelineLog.h"
#include "product/Settings.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

QString transcript()
{
    const QStringList sentences{
        QStringLiteral("so I looked at the release notes this morning and they look mostly fine."),
        QStringLiteral("we should probably ship the update on thursday because the demo is on friday."),
        QStringLiteral("the build takes twenty minutes which is a bit slow for the team."),
        QStringLiteral("can you check the config in settings.json and send the report to lina.moss@example.com."),
        QStringLiteral("we have 3 open bugs and about 1,200 users on the beta today."),
        QStringLiteral("I think the onboarding flow needs another pass before we show it to customers."),
    };
    QStringList words;
    for (int i = 0; words.size() < 1000; ++i)
        words += sentences[i % sentences.size()].split(QLatin1Char(' '));
    return words.mid(0, 1000).join(QLatin1Char(' '));
}

// Answers every call at once with a precomputed cleanup of its section.
class InstantClient : public LLMClient {
public:
    explicit InstantClient(QHash<QString, QString> answers)
        : m_answers(std::move(answers))
    {
    }
    QString name() const override { return QStringLiteral("instant"); }
    bool supportsConcurrentRequests() const override { return true; }
    QCoro::Task<QString> complete(LLMRequest request, LLMCallContext) const override
    {
        const qsizetype open = request.user.indexOf(QStringLiteral("<transcript>"));
        const qsizetype close = request.user.lastIndexOf(QStringLiteral("</transcript>"));
        co_return m_answers.value(request.user.mid(open + 12, close - open - 12));
    }

private:
    QHash<QString, QString> m_answers;
};

struct Setup {
    QString raw = transcript();
    QStringList sections = LongTextProcessing::chunks(DictationPunctuation::formatSpokenAddresses(raw), 1800);
    QHash<QString, QString> answers;
    Setup()
    {
        for (const auto& piece : sections)
            answers.insert(piece, LocalCleanup::light(piece, true));
    }
};

QCoro::Task<void> drive(QCoro::Task<CleanupPipeline::Outcome> task, CleanupPipeline::Outcome* out)
{
    *out = co_await task;
}

void BM_CleanModePipeline1000Words(benchmark::State& state)
{
    PipelineLog::setEnabled(false);
    const Setup setup;
    Settings settings(std::make_shared<InMemoryDefaults>());
    settings.setDictationLanguages({QStringLiteral("en")});
    settings.setSkipLLMForShort(false);
    settings.setSkipLLMWhenClean(false);
    auto client = std::make_shared<InstantClient>(setup.answers);
    CleanupPipeline::Request request;
    request.raw = setup.raw;
    request.mode = DictationMode::clean;
    for (auto _ : state) {
        CleanupPipeline::Outcome outcome;
        drive(CleanupPipeline::run(request, settings, client), &outcome);
        if (!outcome.usedLLM)
            state.SkipWithError("the model text was not used");
        benchmark::DoNotOptimize(outcome.text);
    }
    state.counters["sections"] = double(setup.sections.size());
}
BENCHMARK(BM_CleanModePipeline1000Words)->Unit(benchmark::kMillisecond);

// The same local checks of the light tier and the finishing steps, without
// the run around them.
void BM_CleanModeLocalChecks1000Words(benchmark::State& state)
{
    const Setup setup;
    const QStringList languages{QStringLiteral("en")};
    for (auto _ : state) {
        QStringList outputs;
        for (const auto& piece : setup.sections) {
            const QString answer = LongTextProcessing::modelText(setup.answers.value(piece), piece);
            benchmark::DoNotOptimize(LongTextProcessing::sharedFailure(answer, piece, std::nullopt, false, {}));
            benchmark::DoNotOptimize(MeaningGuard::evaluate(piece, answer, 0.35, {}));
            benchmark::DoNotOptimize(DictationPunctuation::preservesLiterals(piece, answer));
            benchmark::DoNotOptimize(MixedLanguageGuard::preservesEnglishWords(piece, answer));
            benchmark::DoNotOptimize(CleanupLanguagePolicy::permitsWordRemoval(piece, languages));
            outputs.append(answer);
        }
        const QString joined = LongTextProcessing::join(outputs, setup.sections, {});
        benchmark::DoNotOptimize(DictationPunctuation::preservesLiterals(setup.raw, joined));
        benchmark::DoNotOptimize(MixedLanguageGuard::preservesEnglishWords(setup.raw, joined));
        benchmark::DoNotOptimize(
            LocalCleanup::finalQuotes(LocalCleanup::normalize(joined, true), setup.raw, AppCategory::other));
    }
}
BENCHMARK(BM_CleanModeLocalChecks1000Words)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
