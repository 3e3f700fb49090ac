// The local cost of the rewrite check: the English gate on a 1,000-word
// transcript (with and without other dictation languages, which brings in
// the statistical recogniser), and building plus reading one exchange of
// the seven rewrite-check questions.
#include "llm/VynClient.h"
#include "llm/VynLanguageGate.h"
#include "llm/VynRewriteCheck.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>

namespace {

QString transcript(int words)
{
    static const QStringList sentence
        = QStringLiteral(
              "so I think we should move the launch to next week because the tests are not finished and the team "
              "would rather ship something stable than rush it out the door")
              .split(QLatin1Char(' '));
    QStringList out;
    for (int i = 0; i < words; ++i)
        out.append(sentence[i % sentence.size()]);
    return out.join(QLatin1Char(' '));
}

void BM_EnglishGate1000Words(benchmark::State& state)
{
    const QString text = transcript(1000);
    const QStringList languages
        = state.range(0) ? QStringList{QStringLiteral("en"), QStringLiteral("de")} : QStringList();
    for (auto _ : state)
        benchmark::DoNotOptimize(VynLanguageGate::isEnglish(text, languages));
}
BENCHMARK(BM_EnglishGate1000Words)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

QByteArray sevenAnswers()
{
    QJsonObject answers;
    double p = 0.05;
    for (const auto& id : QStringList{VynRewriteCheck::sameMeaningID} + VynRewriteCheck::violationIDs()) {
        answers.insert(id, QJsonObject{{QStringLiteral("type"), QStringLiteral("noul")}, {QStringLiteral("noul"), p}});
        p += 0.1;
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("model"), QStringLiteral("vyn-2026-11")},
                                     {QStringLiteral("usage"), QJsonObject{{QStringLiteral("input_tokens"), 1840}}},
                                     {QStringLiteral("answers"), answers}})
        .toJson(QJsonDocument::Compact);
}

void BM_RewriteCheckExchange(benchmark::State& state)
{
    const VynClient client(QStringLiteral("vyn-key-0123456789abcdef"), QStringLiteral("https://vyn.example.com"));
    const QString original = transcript(60);
    const QString rewrite = original + QLatin1Char('.');
    const QJsonObject requestState = VynRewriteCheck::state(original, rewrite, {QStringLiteral("Lisbon")});
    const QByteArray body = sevenAnswers();
    const auto& questions = VynRewriteCheck::questions();
    for (auto _ : state) {
        const HttpRequest request = client.makeRequest(requestState, questions, VynClient::defaultTimeout);
        benchmark::DoNotOptimize(request.body.size());
        const VynResponse response = VynClient::parse(body, questions);
        benchmark::DoNotOptimize(VynRewriteCheck::decide(
            QMap<QString, double>{{VynRewriteCheck::sameMeaningID, *response.noul(VynRewriteCheck::sameMeaningID)}}));
    }
}
BENCHMARK(BM_RewriteCheckExchange)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
