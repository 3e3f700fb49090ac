#include "TestLogFolder.h"

#include "core/log/Log.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

class Environment : public ::testing::Environment {
public:
    void SetUp() override
    {
        Log::setPlaceResolver([] { return LogPlace{folder().path() + QStringLiteral("/logs"), {}, true}; });
        Log::directoryPath();
    }
    void TearDown() override { Log::stopFileWriting(); }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new Environment);

}

QByteArray TestLogFolder::contents()
{
    Log::flush();
    QFile file(Log::filePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
