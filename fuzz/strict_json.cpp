// The strict JSON reader of a model's anchored-edit reply, and the patch
// applied to a transcript.
#include "cleanup/ExperimentalRewriteContract.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray reply(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const auto edits = ExperimentalRewriteContract::decode(reply);
        ExperimentalRewriteContract::apply(edits, QStringLiteral("so the quarterly numbers look fine and we ship"));
    } catch (const AppError&) {
        // A refused reply is the parser doing its job.
    }
    return 0;
}
