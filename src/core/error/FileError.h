#pragma once
#include "core/EnumTable.h"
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

struct FileErrorKindRow {
    FileError::Kind value;
    QStringView raw; // the error's code
};

template <>
struct EnumTable<FileError::Kind> {
    static constexpr std::array<FileErrorKindRow, 20> rows{{
        {FileError::Kind::createTemporary, u"createTemporary"},
        {FileError::Kind::chmod, u"chmod"},
        {FileError::Kind::write, u"write"},
        {FileError::Kind::fsync, u"fsync"},
        {FileError::Kind::close, u"close"},
        {FileError::Kind::rename, u"rename"},
        {FileError::Kind::open, u"open"},
        {FileError::Kind::read, u"read"},
        {FileError::Kind::mkdir, u"mkdir"},
        {FileError::Kind::mkdtemp, u"mkdtemp"},
        {FileError::Kind::stat, u"stat"},
        {FileError::Kind::remove, u"remove"},
        {FileError::Kind::symlink, u"symlink"},
        {FileError::Kind::missing, u"missing"},
        {FileError::Kind::notRegular, u"notRegular"},
        {FileError::Kind::notDirectory, u"notDirectory"},
        {FileError::Kind::notOwner, u"notOwner"},
        {FileError::Kind::notPrivate, u"notPrivate"},
        {FileError::Kind::tooLarge, u"tooLarge"},
        {FileError::Kind::setAside, u"setAside"},
    }};
};
static_assert(enumRowsInDeclarationOrder<FileError::Kind>());
