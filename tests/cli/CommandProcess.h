#pragma once
// Runs the built executable as a user's shell would, with every XDG folder in
// a private temporary home, while this thread's event loop keeps serving the
// loopback peers of the test.
#include "support/ChildEnvironment.h"
#include "support/TestFiles.h"
#include "support/TimedProcess.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

struct CommandRun {
    int status = -1;
    QString out;
    QString err;
};

class CommandProcess {
public:
    QTemporaryDir home;
    QProcessEnvironment environment = childEnvironment();

    CommandProcess()
    {
        for (const char* variable : {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            environment.insert(QString::fromLatin1(variable), home.filePath(QString::fromLatin1(variable)));
        for (const char* variable : {"OPENAI_API_KEY", "ANTHROPIC_API_KEY", "ORVALIS_API_KEY"})
            environment.remove(QString::fromLatin1(variable));
    }

    // A file in the private home; its path.
    QString writeFile(const QString& name, const QByteArray& bytes) { return writeTestFile(home, name, bytes); }

    // The user's settings file, as JSON members ("\"openAIBaseURL\":\"...\"").
    void writeSettings(const QByteArray& members)
    {
        QDir().mkpath(home.filePath(QStringLiteral("XDG_CONFIG_HOME/Vorlentic")));
        QFile file(home.filePath(QStringLiteral("XDG_CONFIG_HOME/Vorlentic/defaults.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{" + members + "}");
    }

    // The user's own OpenAI key at `baseURL`, not the included service a new
    // install defaults to.
    void useOwnOpenAIKey(const QString& baseURL, const QString& key)
    {
        writeSettings("\"usesHostedService\":false,\"usesTalvenoraAccount\":false,\"openAIBaseURL\":\""
                      + baseURL.toUtf8() + "\"");
        environment.insert(QStringLiteral("OPENAI_API_KEY"), key);
    }

    CommandRun run(const QStringList& arguments, const QByteArray& input = {},
                   std::chrono::milliseconds limit = std::chrono::seconds(60))
    {
        const TimedProcessRun run
            = runTimedProcess(QStringLiteral(VORLENTIC_EXECUTABLE), arguments, environment, input, limit);
        return {run.status, run.out, run.err};
    }
};
