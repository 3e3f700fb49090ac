// Correction learning after a dictation: the diff of a 200-word field in
// which the user corrected three words, then both classifiers on each word
// hunk (aim: under 1 ms together); and the vocabulary every dictation
// merges: 1,000 manual and 100 learned terms (aim: under 0.5 ms).
#include "learning/diff/CorrectionDiff.h"
#include "learning/eligibility/CorrectionEligibility.h"
#include "learning/eligibility/SystemSpellCheck.h"
#include "learning/vocabulary/EffectiveVocabulary.h"

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString field(int words, bool corrected)
{
    static const QStringList sentences{
        u"Please ask Lorvik to send the deck to the team before lunch tomorrow."_s,
        u"We deploy the service with kubectl and watch the pods on the dashboard."_s,
        u"The budget review is still open and finance wants an answer this week."_s,
        u"Velour will update the docs for the new login flow after the release."_s,
    };
    QString text;
    int count = 0;
    for (int i = 0; count < words; ++i) {
        const QString& s = sentences[i % sentences.size()];
        text += (text.isEmpty() ? QString() : u" "_s) + s;
        count += static_cast<int>(s.count(u' ')) + 1;
    }
    if (corrected) {
        // Three corrections far apart: two names and a misheard tool.
        text.replace(text.indexOf(u"Lorvik"_s), 6, u"Lorvick"_s);
        const qsizetype velour = text.indexOf(u"Velour"_s, text.size() / 3);
        text.replace(velour, 6, u"Vélour"_s);
        const qsizetype tool = text.lastIndexOf(u"kubectl"_s);
        text.replace(tool, 7, u"kubectx"_s);
    }
    return text;
}

void BM_DiffAndClassifiers(benchmark::State& state)
{
    const QString original = field(200, false);
    const QString revised = field(200, true);
    const CorrectionEligibility::KnownWord knownWord = SystemSpellCheck::knownWord();
    int eligible = 0;
    for (auto _ : state) {
        const CorrectionDiff::Normalized delivered = CorrectionDiff::normalize(original);
        const CorrectionDiff::Normalized read = CorrectionDiff::normalize(revised);
        const CorrectionDiff::Mapped span = CorrectionDiff::map(
            CorrectionDiff::Span{0, delivered.count(), false, false, false, false}, delivered.units, read.units);
        benchmark::DoNotOptimize(span);
        const CorrectionDiff::Assessment assessment = CorrectionDiff::assess(original, revised);
        for (const CorrectionDiff::Hunk& hunk : assessment.hunks) {
            const QString applied = CorrectionDiff::applying(hunk, original);
            eligible += CorrectionEligibility::classify(original, applied).isEligible() ? 1 : 0;
            eligible += CorrectionEligibility::classifyAutoAdd(original, applied, knownWord).isEligible() ? 1 : 0;
        }
    }
    state.counters["hunks"] = double(CorrectionDiff::assess(original, revised).hunks.size());
    state.counters["eligible"] = benchmark::Counter(double(eligible), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DiffAndClassifiers)->Unit(benchmark::kMicrosecond);

void BM_MergeVocabulary(benchmark::State& state)
{
    QStringList manual;
    for (int i = 0; i < 1000; ++i)
        manual.append(u"  Manual Term %1 "_s.arg(i));
    QStringList learned;
    for (int i = 0; i < 100; ++i)
        learned.append(i % 10 == 0 ? u"manual term %1"_s.arg(i) : u"Learned%1"_s.arg(i));
    for (auto _ : state) {
        QStringList merged = EffectiveVocabulary::merge(manual, {}, learned);
        benchmark::DoNotOptimize(merged);
    }
}
BENCHMARK(BM_MergeVocabulary)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
