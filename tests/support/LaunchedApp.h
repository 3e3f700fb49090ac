#pragma once
// The real application started as a user starts it, for the whole-app tests:
// no command (so the tray application), a profile of its own in a scratch
// folder (XDG folders and HOME), the private desktop's display, buses and
// sound server, the test-audio hook as its microphone, and keys from the
// environment as a user may give them. Its log is read back from the profile.
#include "support/EventLoopPump.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>

class LaunchedApp {
public:
    ~LaunchedApp()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    bool valid() const { return m_home.isValid(); }
    // A file or folder in the scratch folder.
    QString path(const QString& name) const { return m_home.filePath(name); }
    QProcess& process() { return m_process; }
    const QProcess& process() const { return m_process; }

    // Writes the profile's settings before the start.
    ::testing::AssertionResult writeSettings(const QJsonObject& settings) const
    {
        if (!QDir().mkpath(path(QStringLiteral("config/Vorlentic"))))
            return ::testing::AssertionFailure() << "cannot make the settings folder";
        QFile file(path(QStringLiteral("config/Vorlentic/defaults.json")));
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(settings).toJson()) < 0)
            return ::testing::AssertionFailure() << "cannot write the settings";
        return ::testing::AssertionSuccess();
    }

    // Starts it with the clip `microphone` as its microphone and waits until
    // it has started and its trigger keys are watched; `extra` adds to (or
    // overrides) its environment.
    ::testing::AssertionResult start(const QString& microphone, const QProcessEnvironment& extra = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const std::pair<const char*, QString> profile[] = {
            {"XDG_DATA_HOME", path(QStringLiteral("data"))},   {"XDG_STATE_HOME", path(QStringLiteral("state"))},
            {"XDG_CONFIG_HOME", path(QStringLiteral("config"))}, {"XDG_CACHE_HOME", path(QStringLiteral("cache"))},
            {"HOME", path(QStringLiteral("home"))},
        };
        for (const auto& [name, value] : profile)
            environment.insert(QString::fromLatin1(name), value);
        environment.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("VORLENTIC_TEST_DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("VORLENTIC_TEST_AUDIO_FILE"), microphone);
        environment.insert(QStringLiteral("OPENAI_API_KEY"), QStringLiteral("sk-loopback-transcription-key"));
        environment.insert(QStringLiteral("ANTHROPIC_API_KEY"), QStringLiteral("sk-ant-loopback-model-key"));
        // What the person running the tests set for their own runs stays out.
        for (const char* variable : {"VORLENTIC_SOFT_COMMITS", "VORLENTIC_SPECULATIVE_FINISH", "VRL_ARCHIVE_ROOT"})
            environment.remove(QString::fromLatin1(variable));
        environment.insert(extra);
        m_process.setProcessEnvironment(environment);
        m_process.start(QStringLiteral(VORLENTIC_EXECUTABLE), {QStringLiteral("--show"), QStringLiteral("none")});
        if (!m_process.waitForStarted(10000))
            return ::testing::AssertionFailure() << "the application did not start";
        const bool ready = pumpUntil(
            [&] {
                const QString written = log();
                return m_process.state() == QProcess::NotRunning
                    || (written.contains(QStringLiteral("Start-up finished in"))
                        && written.contains(QStringLiteral("Hotkey monitor started for")));
            },
            std::chrono::seconds(30));
        if (!ready || m_process.state() != QProcess::Running)
            return ::testing::AssertionFailure() << "the application did not start up; stderr:\n"
                                                 << m_process.readAllStandardError().toStdString() << "\nlog:\n"
                                                 << log().toStdString();
        return ::testing::AssertionSuccess();
    }

    QString log() const
    {
        QFile file(path(QStringLiteral("state/Vorlentic/vorlentic.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QTemporaryDir m_home;
    QProcess m_process;
};
