// The one strict JSON reader of everything another program sends, and the
// anchored-edit reply read through it and applied to a transcript.
#include "cleanup/experimental/ExperimentalRewriteContract.h"
#include "core/text/StrictJson.h"

#include <QByteArray>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const bool valid = StrictJson::isValid(bytes);
    const auto document = StrictJson::parse(bytes);
    // A document comes only from valid JSON, and valid JSON with an object
    // or array on top always gives one.
    if (document && !valid)
        std::abort();
    const QByteArray trimmed = bytes.trimmed();
    if (valid && !document && (trimmed.startsWith('{') || trimmed.startsWith('[')))
        std::abort();
    try {
        const auto edits = ExperimentalRewriteContract::decode(bytes);
        ExperimentalRewriteContract::apply(edits, QStringLiteral("so the quarterly numbers look fine and we ship"));
    } catch (const AppError&) {
        // A refused reply is the reader doing its job.
    }
    return 0;
}
