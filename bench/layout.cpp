// Layout on every dictation's hot path: the layout intent of a transcript
// (sentences, letter frame, script, topic shifts, ordinals and the sentence
// forms), then the paragraph pass, on transcripts of 1,000 to 10,000 words
// (growth should be close to linear). The figure includes the text rules
// layout calls on the way (the literal search, spoken addresses, the
// enumeration cues).
#include "layout/LayoutIntent.h"
#include "layout/ParagraphLayout.h"

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {
// A dictated transcript of about `words` words: statements, requests and
// spoken topic markers, the mix a long dictation has.
QString transcript(int words)
{
    static const QStringList sentences{
        u"We looked at the export numbers from last week and they are better than expected."_s,
        u"Can you check the logs on the staging server before lunch?"_s,
        u"The team agreed to move the release to Thursday afternoon."_s,
        u"By the way, the budget review is still open and finance wants an answer."_s,
        u"Please update the docs for the new login flow, e.g. the reset page."_s,
        u"Another thing, the customer in Lyon asked about the invoice from March."_s,
        u"I think we should keep the old endpoint for one more month."_s,
        u"Also, the design sync moves to 3 p.m. on Monday."_s,
        u"First, send the deck to the team, and second, book the room for Friday."_s,
    };
    QString text;
    int count = 0;
    for (int i = 0; count < words; ++i) {
        const QString& s = sentences[i % sentences.size()];
        text += (text.isEmpty() ? QString() : u" "_s) + s;
        count += static_cast<int>(s.count(u' ')) + 1;
    }
    return text;
}

void BM_LayoutTranscript(benchmark::State& state)
{
    const QString text = transcript(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(LayoutIntent::analyze(text));
        benchmark::DoNotOptimize(ParagraphLayout::apply(text, true, text));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayoutTranscript)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// The parts on their own, to see where the time goes.
void BM_Analyze(benchmark::State& state)
{
    const QString text = transcript(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(LayoutIntent::analyze(text));
}
BENCHMARK(BM_Analyze)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_Split(benchmark::State& state)
{
    const QString text = transcript(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ParagraphLayout::split(text));
}
BENCHMARK(BM_Split)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_TopicShifts(benchmark::State& state)
{
    const QString text = transcript(static_cast<int>(state.range(0)));
    const auto sentences = LayoutIntent::sentences(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(LayoutIntent::qualifyingTopicShiftMarkers(LayoutIntent::topicSentences(sentences)));
}
BENCHMARK(BM_TopicShifts)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_Script(benchmark::State& state)
{
    const QString text = transcript(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(LayoutIntent::script(text));
}
BENCHMARK(BM_Script)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_Sentences(benchmark::State& state)
{
    const QString text = transcript(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(LayoutIntent::sentences(text));
}
BENCHMARK(BM_Sentences)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_ParagraphPass(benchmark::State& state)
{
    const QString text = transcript(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ParagraphLayout::apply(text, true, text));
}
BENCHMARK(BM_ParagraphPass)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_MAIN();
