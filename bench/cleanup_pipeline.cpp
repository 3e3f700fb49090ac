// The pipeline's own work for a 1,000-word transcript in clean mode, against
// a model client that answers at once: the whole entry (sections, schedule,
// the light tier's checks, joining, post-passes), and the local checks alone,
// so the difference is the scheduling and bookkeeping of the run; on
// repeated sentences (0) and on varied dictation (1).
#include "DictationTexts.h"
#include "cleanup/pipeline/CleanupPipeline.h"
#include "cleanup/pipeline/ModelReply.h"
#include "cleanup/pipeline/SectionJoining.h"
#include "cleanup/pipeline/SectionSplitting.h"
#include "cleanup/prompts/CleanupPrompt.h"
#include "cleanup/rules/LocalCleanup.h"
#include "core/process/HeapRetention.h"
#include "core/store/InMemoryDefaults.h"
#include "llm/LLMClient.h"
#include "product/PipelineLog.h"
#include "product/Settings.h"
#include "textrules/CleanupLanguagePolicy.h"
#include "textrules/DictationPunctuation.h"
#include "textrules/MeaningGuard.h"
#include "textrules/MixedLanguageGuard.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

// Six transcripts of 1,000 words each, every one opening with another
// sentence: the rules keep what they found for the last few texts they
// saw, so a run over the next of them pays as a new dictation does.
QStringList repeatedSentences()
{
    const QStringList sentences{
        QStringLiteral("so I looked at the release notes this morning and they look mostly fine."),
        QStringLiteral("we should probably ship the update on thursday because the demo is on friday."),
        QStringLiteral("the build takes twenty minutes which is a bit slow for the team."),
        QStringLiteral("can you check the config in settings.json and send the report to lina.moss@example.com."),
        QStringLiteral("we have 3 open bugs and about 1,200 users on the beta today."),
        QStringLiteral("I think the onboarding flow needs another pass before we show it to customers."),
    };
    return DictationTexts::repeated(sentences);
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

// Each transcript, its sections and the model's answer to each section.
struct Setup {
    struct Text {
        QString raw;
        QStringList sections;
    };
    std::vector<Text> texts;
    QHash<QString, QString> answers;
    explicit Setup(const QStringList& raws)
    {
        for (const QString& raw : raws) {
            Text text{raw, LongTextProcessing::chunks(DictationPunctuation::formatSpokenAddresses(raw), 1800)};
            for (const auto& piece : text.sections)
                answers.insert(piece, LocalCleanup::light(piece, true));
            texts.push_back(std::move(text));
        }
    }
};

Setup setupFor(const benchmark::State& state)
{
    return Setup(state.range(0) == 0 ? repeatedSentences() : DictationTexts::texts(1000));
}

QCoro::Task<void> drive(QCoro::Task<CleanupPipeline::Outcome> task, CleanupPipeline::Outcome* out)
{
    *out = co_await task;
}

void BM_CleanModePipeline1000Words(benchmark::State& state)
{
    PipelineLog::setEnabled(false);
    const Setup setup = setupFor(state);
    Settings settings(std::make_shared<InMemoryDefaults>());
    settings.setDictationLanguages({QStringLiteral("en")});
    settings.setSkipLLMForShort(false);
    settings.setSkipLLMWhenClean(false);
    auto client = std::make_shared<InstantClient>(setup.answers);
    size_t next = 0;
    for (auto _ : state) {
        CleanupPipeline::Request request;
        request.raw = setup.texts[next++ % setup.texts.size()].raw;
        request.mode = DictationMode::clean;
        CleanupPipeline::Outcome outcome;
        drive(CleanupPipeline::run(request, settings, client), &outcome);
        if (!outcome.usedLLM)
            state.SkipWithError("the model text was not used");
        benchmark::DoNotOptimize(outcome.text);
    }
    state.counters["sections"] = double(setup.texts.front().sections.size());
}
BENCHMARK(BM_CleanModePipeline1000Words)
    ->ArgName("varied")
    ->Arg(0)
    ->Arg(1)
    ->ComputeStatistics("min", DictationTexts::minimum)
    ->Unit(benchmark::kMillisecond);

// The same local checks of the light tier and the finishing steps, without
// the run around them.
void BM_CleanModeLocalChecks1000Words(benchmark::State& state)
{
    const Setup setup = setupFor(state);
    const QStringList languages{QStringLiteral("en")};
    size_t next = 0;
    for (auto _ : state) {
        const auto& text = setup.texts[next++ % setup.texts.size()];
        QStringList outputs;
        for (const auto& piece : text.sections) {
            const QString answer = LongTextProcessing::modelText(setup.answers.value(piece), piece);
            benchmark::DoNotOptimize(LongTextProcessing::sharedFailure(answer, piece, std::nullopt, false, {}));
            benchmark::DoNotOptimize(MeaningGuard::evaluate(piece, answer, 0.35, {}));
            benchmark::DoNotOptimize(DictationPunctuation::preservesLiterals(piece, answer));
            benchmark::DoNotOptimize(MixedLanguageGuard::preservesEnglishWords(piece, answer));
            benchmark::DoNotOptimize(CleanupLanguagePolicy::permitsWordRemoval(piece, languages));
            outputs.append(answer);
        }
        const QString joined = LongTextProcessing::join(outputs, text.sections, {});
        benchmark::DoNotOptimize(DictationPunctuation::preservesLiterals(text.raw, joined));
        benchmark::DoNotOptimize(MixedLanguageGuard::preservesEnglishWords(text.raw, joined));
        benchmark::DoNotOptimize(
            LocalCleanup::finalQuotes(LocalCleanup::normalize(joined, true), text.raw, AppCategory::other));
    }
}
BENCHMARK(BM_CleanModeLocalChecks1000Words)
    ->ArgName("varied")
    ->Arg(0)
    ->Arg(1)
    ->ComputeStatistics("min", DictationTexts::minimum)
    ->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // As the application and the cleanup commands do at start.
    HeapRetention::keepFreedMemory();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
