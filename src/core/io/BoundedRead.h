#pragma once
// The one way a whole file is read: only a regular file, and never more than
// a limit of bytes actually read. A pipe with no writer, a device such as
// /dev/zero, or a file whose size reads as 0 but that never ends cannot block
// the reader or grow its memory without bound.
#include <QByteArray>
#include <QString>

namespace BoundedRead {

// How a symbolic link in the file's place is treated: a file the user names
// may be a link; a private file of ours may not.
enum class Links { follow, refuse };

// The file's bytes. Throws FileError: `missing` (no such file), `symlink` (a
// link where links are refused), `notRegular` (a folder, pipe, device or
// socket), `tooLarge` (more than maxBytes), `open` or `read` (what the system
// said). The description is the reason alone ("No such file or directory",
// "the file is larger than 64 MB"), so the caller says which file it was.
QByteArray regularFile(const QString& path, qint64 maxBytes, Links links = Links::follow);

// "64 MB" for whole mebibytes, else "1000 bytes": how a limit is named.
QString sizeText(qint64 bytes);

}
