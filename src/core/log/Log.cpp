#include "core/log/Log.h"

#include "core/error/FileError.h"
#include "core/io/AtomicFile.h"
#include "core/io/OsPlaces.h"
#include "core/io/ProcessContext.h"
#include "core/log/LogFile.h"
#include "core/queue/SerialQueue.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMutex>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <syslog.h>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(appCategory, "com.vek.vorlentic.app")

enum class Level { Info, Warn, Error };

constexpr std::int64_t fileLimit = 5'000'000;
constexpr std::int64_t fileGenerations = 2;

std::function<LogPlace()>& placeResolver()
{
    static std::function<LogPlace()> resolve;
    return resolve;
}

LogPlace findPlace()
{
    if (const auto& resolve = placeResolver())
        return resolve();
    return {OsPlaces::logDirectory(), {}, true};
}

// One line handed over by a caller and not yet written.
struct HandedLine {
    Level level;
    QString message;
    QString line;
};

struct State {
    State()
        : place(findPlace())
        , file(place.directory + QStringLiteral("/vorlentic.log"), fileLimit, fileGenerations)
    {
        // Made before the exit handler below is registered, so it outlives it.
        appCategory();
        queue.async([this] { prepare(); });
        // Lines still queued when the process exits are written first. Once
        // the application object is gone Qt delivers nothing more to the
        // queue, so from then on lines are written on the caller's thread.
        qAddPostRoutine(endQueue);
        std::atexit(writeQueuedLinesAtExit);
    }

    // On the queue: the folder work stays off the caller's thread.
    void prepare()
    {
        ::openlog("vorlentic", LOG_PID, LOG_USER);
        bool enabled = place.usable;
        if (place.usable && !place.privateFolder.isEmpty()) {
            try {
                AtomicFile::ensureDirectory(place.privateFolder, 0700, true);
            } catch (const FileError&) {
                enabled = false;
            }
        }
        QMutexLocker writer(&writerLock);
        fileWritingEnabled = enabled;
    }

    static void writeQueuedLinesAtExit();
    static void endQueue();

    // Appends the line to the handed-over batch; true when the caller must
    // queue the task that writes the batch.
    bool hand(Level level, const QString& message, QString line);
    void queueBatch();
    void writeHandedLines();
    // With writerLock held.
    void writeHandedLinesLocked();
    void deliver(Level level, const QString& message, const QString& line) const;

    const LogPlace place;
    const LogFile file;
    SerialQueue queue{QStringLiteral("com.vek.vorlentic.log")};
    std::atomic<bool> queueEnded = false;

    // Held by whoever writes: the queue, or a caller once the queue ended.
    QMutex writerLock;
    bool fileWritingEnabled = true; // under writerLock
    std::deque<HandedLine> writing; // under writerLock

    // Callers only append to the batch, in call order, under a short lock;
    // the queue takes the whole batch at once. A burst of lines thus costs
    // one queued task, not one per line. A deque, so a long batch never
    // moves its lines while a caller waits.
    std::mutex handedLock;
    std::deque<HandedLine> handed;
    // From the moment a caller is told to queue the batch task until that
    // task has started: later callers only append.
    bool batchQueued = false;
};

// Lives for the process; never destroyed, so lines queued by code running at
// exit still find it.
State& state()
{
    static State* const shared = new State;
    return *shared;
}

void State::writeQueuedLinesAtExit()
{
    State& s = state();
    if (s.queue.isCurrent())
        return;
    if (!s.queueEnded.load()) {
        s.queue.sync([&s] { s.writeHandedLines(); });
        return;
    }
    // A batch handed over just as the queue ended has nobody else to write it.
    s.writeHandedLines();
}

void State::endQueue()
{
    writeQueuedLinesAtExit();
    state().queueEnded.store(true);
}

bool State::hand(Level level, const QString& message, QString line)
{
    std::lock_guard lock(handedLock);
    handed.push_back({level, message, std::move(line)});
    return !std::exchange(batchQueued, true);
}

void State::queueBatch()
{
    queue.async([this] {
        {
            std::lock_guard lock(handedLock);
            batchQueued = false;
        }
        writeHandedLines();
    });
}

void State::writeHandedLines()
{
    QMutexLocker writer(&writerLock);
    writeHandedLinesLocked();
}

void State::writeHandedLinesLocked()
{
    {
        std::lock_guard lock(handedLock);
        writing.swap(handed);
    }
    for (const HandedLine& entry : writing)
        deliver(entry.level, entry.message, entry.line);
    writing.clear();
}

const QString& tag(Level level)
{
    static const QString info = QStringLiteral("INFO");
    static const QString warn = QStringLiteral("WARN");
    static const QString error = QStringLiteral("ERROR");
    switch (level) {
    case Level::Info:
        return info;
    case Level::Warn:
        return warn;
    case Level::Error:
        break;
    }
    return error;
}

// The category decides whether a type reaches the system log at all (it can
// be switched off with QT_LOGGING_RULES); syslog gets the text as an argument,
// never as a format. A warning goes out with the error type, like an error.
// Nothing goes to Qt's message handler: that would print every line on the
// standard error of command-line runs, whose output is part of their contract.
void toSystemLog(Level level, const QString& message)
{
    const QLoggingCategory& category = appCategory();
    if (level == Level::Info) {
        if (!category.isInfoEnabled())
            return;
        ::syslog(LOG_INFO, "%s", message.toUtf8().constData());
        return;
    }
    if (!category.isCriticalEnabled())
        return;
    ::syslog(LOG_ERR, "%s", message.toUtf8().constData());
}

void State::deliver(Level level, const QString& message, const QString& line) const
{
    toSystemLog(level, message);
    if (fileWritingEnabled)
        file.append(line);
}

// The caller only stamps and hands the line over; the system log and the
// file are both written on the log queue, so a slow disk or a full stderr
// pipe never holds up the caller.
void write(Level level, const QString& message)
{
    State& s = state();
    QString line = LogFile::line(tag(level), message, QDateTime::currentDateTimeUtc());
    const bool mustQueue = s.hand(level, message, std::move(line));
    if (s.queueEnded.load())
        s.writeHandedLines();
    else if (mustQueue)
        s.queueBatch();
}

}

namespace Log {

void setPlaceResolver(std::function<LogPlace()> resolve)
{
    placeResolver() = std::move(resolve);
}

void info(const QString& message)
{
    write(Level::Info, message);
}

void warn(const QString& message)
{
    write(Level::Warn, message);
}

void error(const QString& message)
{
    write(Level::Error, message);
}

bool shortcutDiagnostics()
{
    static const bool on = ProcessContext::arguments().contains(QStringLiteral("--diagnose-shortcuts"));
    return on;
}

void flush()
{
    State& s = state();
    // From the queue itself there is nothing to wait for without deadlocking.
    if (s.queue.isCurrent())
        return;
    if (s.queueEnded.load())
        s.writeHandedLines();
    else
        s.queue.sync([&s] { s.writeHandedLines(); });
}

void stopFileWriting()
{
    State& s = state();
    const auto stop = [&s] {
        QMutexLocker writer(&s.writerLock);
        s.writeHandedLinesLocked();
        s.fileWritingEnabled = false;
    };
    if (s.queueEnded.load() || s.queue.isCurrent())
        stop();
    else
        s.queue.sync(stop);
}

QString directoryPath()
{
    return state().place.directory;
}

QString filePath()
{
    return state().file.url;
}

}
