#pragma once
// The usage tally's three file functions, replaceable as a whole so tests
// can count calls or make writes fail. `live()` is the real file system: a
// read capped at UsageTallyFileSystem::maximumBytes, a write through a 0600
// temporary file, fsync and rename (AtomicFile), and a rename that never
// replaces an existing file.
#include <QByteArray>
#include <QString>
#include <functional>

struct UsageTallyFileSystem {
    struct ReadResult {
        enum class Kind { data, failed, missing, tooLarge } kind = Kind::missing;
        QByteArray bytes; // data
        QString reason; // failed: what the system said
        bool operator==(const ReadResult&) const = default;
    };

    // 4,000,000 bytes are read; one more is too large.
    static constexpr qint64 maximumBytes = 4000000;

    std::function<ReadResult(const QString& path)> read;
    // True when the file now holds exactly these bytes; replaces it in one step.
    std::function<bool(const QByteArray& bytes, const QString& path)> write;
    // True when the source now has the target's name; never replaces a file.
    std::function<bool(const QString& source, const QString& target)> renameExclusive;

    static UsageTallyFileSystem live();
    static ReadResult liveRead(const QString& path);
    // Creates the folder (0700 for new folders) and replaces the file.
    static bool stagedWrite(const QByteArray& bytes, const QString& path);
};
