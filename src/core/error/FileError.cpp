#include "core/error/FileError.h"

namespace {

QString codeOf(FileError::Kind kind)
{
    using Kind = FileError::Kind;
    switch (kind) {
    case Kind::createTemporary:
        return QStringLiteral("createTemporary");
    case Kind::chmod:
        return QStringLiteral("chmod");
    case Kind::write:
        return QStringLiteral("write");
    case Kind::fsync:
        return QStringLiteral("fsync");
    case Kind::close:
        return QStringLiteral("close");
    case Kind::rename:
        return QStringLiteral("rename");
    case Kind::open:
        return QStringLiteral("open");
    case Kind::read:
        return QStringLiteral("read");
    case Kind::mkdir:
        return QStringLiteral("mkdir");
    case Kind::mkdtemp:
        return QStringLiteral("mkdtemp");
    case Kind::stat:
        return QStringLiteral("stat");
    case Kind::remove:
        return QStringLiteral("remove");
    case Kind::symlink:
        return QStringLiteral("symlink");
    case Kind::missing:
        return QStringLiteral("missing");
    case Kind::notRegular:
        return QStringLiteral("notRegular");
    case Kind::notDirectory:
        return QStringLiteral("notDirectory");
    case Kind::notOwner:
        return QStringLiteral("notOwner");
    case Kind::notPrivate:
        return QStringLiteral("notPrivate");
    case Kind::tooLarge:
        return QStringLiteral("tooLarge");
    case Kind::setAside:
        return QStringLiteral("setAside");
    }
    return {};
}

}

FileError::FileError(Kind kind, QString description)
    : AppError(QStringLiteral("file"), codeOf(kind), description, description)
    , m_kind(kind)
{
}
