#pragma once
// The rotating log file: appends finished lines to one live file and, when a
// line would push it past the byte limit, moves it aside into numbered older
// files ("<name>.1" newest ... "<name>.<generations>" oldest).
//
// Every append opens, locks, writes and closes on its own, holding an
// exclusive flock on the file's folder for the whole check-rotate-write
// sequence, so threads, several LogFile objects and several processes can
// share one file without losing or doubling lines. Nothing stays open between
// lines. Failures are never reported: a line that cannot be written is
// dropped.
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>

class LogFile {
public:
    using Now = std::function<QDateTime()>;
    // Moves a file; 0 means success, like rename(2).
    using RenameFile = std::function<int(const QString& from, const QString& to)>;

    // A limit below 2 is stored as 1; negative generations as 0. Opens nothing.
    explicit LogFile(QString url, std::int64_t limit, std::int64_t generations, Now now = {},
                     RenameFile renameFile = {});

    // Fixed at construction so one object can be shared by threads.
    const QString url; // path of the live file
    const std::int64_t limit;
    const std::int64_t generations;
    const Now now;
    const RenameFile renameFile;

    // "yyyy-MM-dd HH:mm:ss.SSS [TAG] message\n", stamped in the local time zone.
    static QString line(const QString& tag, const QString& message, const QDateTime& at);

    void append(const QString& line) const;

    // The path of older file n: the live file's name followed by "." and n.
    QString generationURL(std::int64_t n) const;

private:
    bool rotate() const;
    QByteArray rotationLine() const;
};
