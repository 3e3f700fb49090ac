#pragma once
#include "core/error/AppError.h"

// A file-system failure of the atomic file helper and the stores built on
// files; the description names the operation, the path and the OS error,
// never the file's content, and it is also what the user sees: "a file could
// not be saved" would not say which one, or why.
class FileError : public AppError {
public:
    enum class Kind {
        // An OS call failed (the description carries its error).
        createTemporary,
        chmod,
        write,
        fsync,
        close,
        rename,
        open,
        read,
        mkdir,
        mkdtemp,
        stat,
        remove,
        // The path is not what a private store may use.
        symlink,
        missing,
        notRegular,
        notDirectory,
        notOwner,
        notPrivate,
        tooLarge,
        // An unreadable file could not be moved out of the way.
        setAside,
    };

    FileError(Kind kind, QString description);

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};
