// Parsing a streamed verifier answer at the parser's byte limit: 262,144
// bytes of chat-completion chunks (about 2,700 events), fed as the network
// delivers them, in pieces of 16 KiB.
#include "llm/VerifierEventStream.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray fullStream()
{
    const QByteArray tail = "data: {\"choices\":[{\"index\":0,\"delta\":{},\"finish_reason\":\"stop\"}]}\n\n"
                            "data: {\"choices\":[],\"usage\":{\"prompt_tokens\":900,\"completion_tokens\":700}}\n\n"
                            "data: [DONE]\n\n";
    const QByteArray event = "data: {\"id\":\"c1\",\"object\":\"chat.completion.chunk\",\"choices\":[{\"index\":0,"
                             "\"delta\":{\"content\":\"words of text \"},\"finish_reason\":null}]}\n\n";
    QByteArray stream;
    while (stream.size() + event.size() + tail.size() <= VerifierEventStream::maxBytes)
        stream += event;
    // A comment line fills the stream to exactly the limit.
    const qsizetype pad = VerifierEventStream::maxBytes - stream.size() - tail.size();
    if (pad >= 2)
        stream += ':' + QByteArray(pad - 2, ' ') + '\n';
    return stream + tail;
}

void BM_ParseFullEventStream(benchmark::State& state)
{
    const QByteArray stream = fullStream();
    constexpr qsizetype piece = 16 * 1024;
    for (auto _ : state) {
        VerifierEventStream parser;
        for (qsizetype at = 0; at < stream.size() && !parser.done(); at += piece)
            parser.feedUntilDone(QByteArrayView(stream).sliced(at, std::min(piece, stream.size() - at)));
        benchmark::DoNotOptimize(parser.finish());
    }
    state.SetBytesProcessed(state.iterations() * stream.size());
    state.counters["stream_bytes"] = double(stream.size());
}
BENCHMARK(BM_ParseFullEventStream)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
