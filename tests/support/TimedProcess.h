#pragma once
// Runs a program to its end while this thread's event loop keeps serving (the
// loopback peers of a test), feeding it `input`, and notes how long after its
// last output it ended: a process that hangs at exit shows there.
#include "support/EventLoopPump.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>

struct TimedProcessRun {
    int status = -1; // -1 when it crashed or had to be killed
    QString out;
    QString err;
    // From the last output (or the start, when there was none) to the end.
    std::chrono::steady_clock::duration exitLag{};
};

inline TimedProcessRun runTimedProcess(const QString& program, const QStringList& arguments,
                                       const QProcessEnvironment& environment, const QByteArray& input = {},
                                       std::chrono::milliseconds limit = std::chrono::seconds(60))
{
    using Instant = std::chrono::steady_clock::time_point;
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForStarted(10000));
    QByteArray out;
    QByteArray err;
    Instant lastOutput = std::chrono::steady_clock::now();
    std::optional<Instant> ended;
    // Read as it comes, so a large answer never fills the pipe.
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [&] {
        out += process.readAllStandardOutput();
        lastOutput = std::chrono::steady_clock::now();
    });
    QObject::connect(&process, &QProcess::readyReadStandardError, [&] {
        err += process.readAllStandardError();
        lastOutput = std::chrono::steady_clock::now();
    });
    QObject::connect(&process, &QProcess::finished, [&] { ended = std::chrono::steady_clock::now(); });
    qsizetype written = 0;
    // A child that stops reading early (input over its limit) ends the writing.
    while (written < input.size() && process.state() == QProcess::Running) {
        const qint64 queued
            = process.write(input.constData() + written, std::min<qsizetype>(input.size() - written, 1 << 20));
        if (queued <= 0)
            break;
        written += queued;
        process.waitForBytesWritten(10000);
    }
    process.closeWriteChannel();
    EXPECT_TRUE(pumpUntil([&] { return process.state() == QProcess::NotRunning; }, limit))
        << program.toStdString() << " did not end";
    const bool killed = process.state() != QProcess::NotRunning;
    if (killed) {
        process.kill();
        process.waitForFinished();
    }
    out += process.readAllStandardOutput();
    err += process.readAllStandardError();
    return {!killed && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, QString::fromUtf8(out),
            QString::fromUtf8(err),
            ended && !killed ? *ended - lastOutput : std::chrono::steady_clock::duration::max()};
}

// The exit of a sanitized process first scans its heap for leaks.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VRL_ADDRESS_SANITIZER 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define VRL_ADDRESS_SANITIZER 1
#endif

// How soon after its last line a process must end.
#ifdef VRL_ADDRESS_SANITIZER
inline constexpr std::chrono::seconds exitAfterLastLineLimit{5};
#else
inline constexpr std::chrono::seconds exitAfterLastLineLimit{1};
#endif

// Checks that `run` ended within the limit of its last line.
inline void expectEndedAfterItsLastLine(const QString& name, const TimedProcessRun& run)
{
    EXPECT_NE(run.status, -1) << name.toStdString() << " did not end:\n" << run.err.toStdString();
    EXPECT_LT(run.exitLag, exitAfterLastLineLimit)
        << name.toStdString() << " ended " << std::chrono::duration_cast<std::chrono::milliseconds>(run.exitLag).count()
        << " ms after its last line";
}
