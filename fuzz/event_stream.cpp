// The event-stream parser of a streamed chat answer, fed in the pieces the
// network may cut it into.
#include "core/error/AppError.h"
#include "llm/VerifierEventStream.h"

#include <QByteArrayView>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses where the network cuts the stream.
    const size_t cut = data[0];
    const QByteArrayView stream(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    VerifierEventStream parser;
    try {
        const qsizetype first = std::min<qsizetype>(qsizetype(cut), stream.size());
        parser.feed(stream.first(first));
        parser.feedUntilDone(stream.sliced(first));
        parser.finish();
    } catch (const AppError&) {
    }
    return 0;
}
