#pragma once
// The history file's bytes and the moving aside of a file that cannot be
// read. "history.json" is one compact JSON array of items, oldest first,
// with dates in the internet date-time form; an older form stored dates as
// numbers and is still read.
#include "history/HistoryItem.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace HistoryFile {

// The most bytes read at start. 500 items of long dictations stay far below
// it; a larger file is treated as unreadable and kept, never overwritten.
inline constexpr qint64 largestFile = 64 * 1024 * 1024;

// The bytes of the file for a list of items.
QByteArray encode(const QList<HistoryItem>& items);
// The items of the file, or nothing when it is not an array of valid items.
// Dates are read as strings, else (the older form) all as numbers; one bad
// item makes the whole file unreadable.
std::optional<QList<HistoryItem>> decode(const QByteArray& bytes);

// Renames a file only when the target does not exist; true on success.
using RenameExclusive = std::function<bool(const QString& from, const QString& to)>;
// The live exclusive rename: false on every failure, never throws.
bool renameExclusive(const QString& from, const QString& to);

// The time in a moved-aside file's name: now in UTC, "yyyyMMdd'T'HHmmss'Z'".
QString stamp();

enum class MoveAside { moved, nothingToMove, failed };
// Moves an unreadable file aside within its folder, under "<prefix><stamp>-"
// + four lowercase hexadecimal digits + ".json", trying up to eight random
// numbers with one stamp; an existing file is never replaced.
MoveAside moveAside(const QString& path, const QString& prefix, const QString& stamp, const RenameExclusive& rename);

}
