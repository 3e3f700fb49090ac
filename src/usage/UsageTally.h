#pragma once
// The usage tally: per-day counts of delivered dictations, their words and,
// for timed dictations, recording and processing time and spoken words, in
// "usage-tally.json" beside the history. Numbers and day keys only; no text,
// application or engine name is ever stored.
//
// The store lives on the main thread. Every change saves the whole document
// on the tally's own serial queue; the outcomes come back numbered, so an
// older one never overrides a newer one. A file it cannot read is never
// written (the tally is read-only for the process); a file that is not a
// valid document is moved aside and counting starts again.
#include "usage/UsageDay.h"
#include "usage/UsageTallyDelta.h"
#include "usage/UsageTallyFile.h"
#include "usage/UsageTallyFileSystem.h"

#include "core/shared/LifetimeGuard.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimeZone>
#include <functional>
#include <memory>
#include <optional>

class SerialQueue;
struct HistoryItem;

class UsageTally final : public QObject {
    Q_OBJECT

public:
    using Delta = UsageTallyDelta;

    struct Status {
        enum class Kind {
            readOnly, // the file is unusable: no counting, no writing for the process
            ok,
            recovered, // a damaged file was moved aside and counting started again
            memoryOnly, // the latest save failed; the next change tries again
        } kind
            = Kind::ok;
        QString reason; // readOnly: "unreadable", "too-large" or "recovery-failed"

        bool isReadOnly() const { return kind == Kind::readOnly; }
        bool operator==(const Status&) const = default;
    };

    // A recording shorter than this is never timed.
    static constexpr double minimumTimedSeconds = 0.25;
    static const QString malformedPrefix; // "usage-tally.malformed-"

    // "usage-tally.json" in the history's folder.
    static QString productionPath();

    struct Options {
        std::function<QDateTime()> now = &QDateTime::currentDateTimeUtc;
        std::function<QTimeZone()> timeZone = &QTimeZone::systemTimeZone;
        UsageTallyFileSystem fileSystem = UsageTallyFileSystem::live();
        // The time in a moved-aside file's name; asked only when one is moved.
        std::function<QString()> stamp;
        // Four lowercase hexadecimal digits, asked once per move-aside attempt.
        std::function<QString()> suffix;
        std::function<void(const QString&)> log;
    };

    // The file tally at `path`, loaded at once; nothing when the path is
    // refused (a store made by a test or tool never reaches the real data
    // folder; the application's may open only productionPath()).
    static std::unique_ptr<UsageTally> open(const QString& path, bool allowProductionPath, Options options);
    static std::unique_ptr<UsageTally> open(const QString& path, bool allowProductionPath);
    // A tally kept in memory only, never reading or writing a file: empty
    // and not counting, or holding the given document.
    static std::unique_ptr<UsageTally> memory();
    static std::unique_ptr<UsageTally> memory(UsageTallyFile file, Options options);
    static bool acceptsPath(const QString& path, bool allowProductionPath);

    ~UsageTally() override;

    const UsageTallyFile& file() const { return m_file; }
    const Status& status() const { return m_status; }
    // The approved path; empty for a tally in memory.
    const QString& path() const { return m_path; }
    // A span is open and the tally is not read-only.
    bool isCounting() const;

    // Adds a counted dictation to its day, while counting.
    void record(const Delta& delta);
    // Opens or closes counting at today.
    void setEnabled(bool enabled);
    // Removes every count; counting, when on, restarts today; the history is
    // never imported afterwards.
    void clear();
    // Blocks until every requested save is written; on the main thread it
    // then brings status() up to date.
    void flush();

    // Turns statistics on or off; turning on first imports the history once.
    void switchStatistics(bool enabled, const QList<HistoryItem>& items, bool historyLoadFailed, bool saveHistory);
    // The one-time import of the history's days before the cutoff.
    void backfillIfNeeded(const QList<HistoryItem>& items, bool historyLoadFailed, bool saveHistory, bool enabled);

    // The contribution of one delivered dictation, or nothing when it does
    // not count: a date that is not valid, an engine that is a test or
    // diagnostic one, a text without words. It is timed when the latency is
    // not negative, the recording lasted at least minimumTimedSeconds and it
    // was not the replay of a saved recording.
    static std::optional<Delta> delta(const QDateTime& date, const QString& text, const QString& raw,
                                      const QString& engine, double seconds, qint64 latencyMs, bool replay,
                                      const QTimeZone& timeZone);
    // The day's counts with the delta added, or nothing when it would make
    // them wrong (negative words, an overflow). A timed part that cannot be
    // added (not finite, negative, overflowing) is dropped whole: the
    // dictation then counts untimed.
    static std::optional<UsageDay> adding(const Delta& delta, const std::optional<UsageDay>& day);

signals:
    void fileChanged();
    void statusChanged();

private:
    struct WriteOutcomes;

    UsageTally(QString path, Options options);
    void load();
    bool moveAside();
    QString today() const;
    // The cutoff of a new backfill: now, whole seconds.
    QDateTime nowInWholeSeconds() const;
    std::optional<qsizetype> openSpan() const;
    void openTallyRange(const QString& day);
    void setFile(UsageTallyFile file);
    void save();
    void applyLatestOutcome();

    QString m_path;
    Options m_options;
    UsageTallyFile m_file;
    Status m_status;
    Status m_loadStatus;
    quint64 m_writeSequence = 0;
    quint64 m_appliedSequence = 0;
    std::shared_ptr<WriteOutcomes> m_outcomes;
    std::unique_ptr<SerialQueue> m_queue;
    LifetimeGuard m_lifetime;
};
