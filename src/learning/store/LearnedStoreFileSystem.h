#pragma once
// The learned-term store's four file functions, replaceable as a whole so
// tests can use in-memory files. `live()` is the real file system: reads
// capped at 4,000,000 bytes, writes through a 0600 temporary file, fsync,
// a gate asked at the last moment, rename and a folder fsync (AtomicFile),
// and an exclusive rename that never replaces a file.
#include <QByteArray>
#include <QString>
#include <functional>

struct LearnedStoreFileSystem {
    struct ReadResult {
        enum class Kind { data, failed, missing } kind = Kind::missing;
        QByteArray bytes; // data
        int error = 0; // failed: the errno
        static ReadResult ofData(QByteArray bytes) { return {Kind::data, std::move(bytes), 0}; }
        static ReadResult ofFailure(int error) { return {Kind::failed, {}, error}; }
        static ReadResult ofMissing() { return {}; }
        bool operator==(const ReadResult&) const = default;
    };

    enum class StagedWriteResult { written, refused, failed };

    using Gate = std::function<bool()>;

    std::function<ReadResult(const QString& path)> read;
    std::function<bool(const QByteArray& bytes, const QString& path)> write;
    std::function<bool(const QString& source, const QString& target)> renameExclusive;
    // May be empty: the store then asks its gates itself and uses write.
    std::function<StagedWriteResult(const QByteArray& bytes, const QString& path, const Gate& gate)> stagedWrite;

    static constexpr qint64 readChunk = 65536;
    static constexpr qint64 largestFile = 4000000;

    static LearnedStoreFileSystem live();
    static ReadResult liveRead(const QString& path);
    static StagedWriteResult liveStagedWrite(const QByteArray& bytes, const QString& path, const Gate& gate);
    static bool liveRenameExclusive(const QString& source, const QString& target);
};
