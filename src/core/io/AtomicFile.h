#pragma once
// The one way stored files are written and private files are read.
//
// write(): a temporary file is created in the target's folder with its final
// permissions (never widened later), filled, fsync'ed and renamed over the
// target, then the folder is fsync'ed, so a crash leaves either the old or the
// new file and never a torn one. Failures throw FileError.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <sys/types.h>

namespace AtomicFile {

void write(const QString& path, const QByteArray& bytes, mode_t mode = 0600);

// write() that asks `gate` once, after the bytes are durable in the
// temporary file and just before the rename. When it says no, the temporary
// file is removed, the target is untouched and the result is false.
bool writeIfAllowed(const QString& path, const QByteArray& bytes, const std::function<bool()>& gate,
                    mode_t mode = 0600);

// Why write() could not even be tried at `path`: its folder is missing or not
// a folder, or the path is a folder. Checked before costly work whose result
// is to be written there. None when it can be tried.
std::optional<QString> targetProblem(const QString& path);

// Reads a whole file opened with O_NOFOLLOW (a symbolic link in its place is
// refused). Returns nothing when the file does not exist; throws FileError
// when it is a link, unreadable, or larger than maxBytes.
std::optional<QByteArray> read(const QString& path, qint64 maxBytes);

// rename(2) that refuses to replace an existing target (renameat2 with
// RENAME_NOREPLACE). False when the target exists; throws on other failures.
bool renameWithoutReplacing(const QString& from, const QString& to);

// Moves a malformed file aside under "<name>.malformed-<yyyyMMdd-HHmmss>"
// (with a counter when that exists) so it is kept, never overwritten.
// Returns the new path, or nothing when the move failed.
std::optional<QString> moveAside(const QString& path, const QDateTime& when = QDateTime::currentDateTime());

// Creates the folder and its missing parents; the last component gets mode.
// With requirePrivate, an existing folder must be a real folder (not a link)
// owned by this user with no group or other access, else FileError.
void ensureDirectory(const QString& path, mode_t mode = 0700, bool requirePrivate = false);

}
