// The header of an audio file given to --transcribe (WAV, RF64 and whatever
// else the decoder opens), its duration and the first chunks it decodes.
#include "audio/PCMFileReader.h"
#include "core/error/AppError.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
QTemporaryDir* folder = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    folder = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = folder->filePath(QStringLiteral("input.wav"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    try {
        PCMFileReader reader(path, 16000);
        reader.duration();
        for (int chunk = 0; chunk < 8 && reader.nextChunk(); ++chunk) { }
    } catch (const AppError&) {
        // A file that cannot be read is refused: the reader doing its job.
    }
    return 0;
}
