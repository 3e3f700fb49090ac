// The settings file (defaults.json): read from disk, parsed, and every
// setting read from it with its type and range checks.
#include "core/store/JsonFileDefaults.h"
#include "product/Settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {
QTemporaryDir* folder = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The store's queue delivers work only while an application object exists.
    new QCoreApplication(*argc, *argv);
    folder = new QTemporaryDir;
    qputenv("VORLENTIC_LOG_DIR", folder->filePath(QStringLiteral("log")).toUtf8());
    qputenv("QT_LOGGING_RULES", "com.vek.vorlentic.*=false");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A fresh folder each time: a malformed file is moved aside next to it.
    QTemporaryDir home(folder->filePath(QStringLiteral("run-XXXXXX")));
    const QString path = home.filePath(QStringLiteral("defaults.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    const Settings settings(std::make_shared<JsonFileDefaults>(path));
    settings.connectionMode();
    return 0;
}
