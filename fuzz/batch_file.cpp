// The batch file of --cleanup-batch.
#include "cli/CleanupBatch.h"
#include "core/error/AppError.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        CleanupCLI::parseBatch(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const AppError&) {
    }
    return 0;
}
