#pragma once
#include "core/error/AppError.h"

// A file-system failure of the atomic file helper; the description names the
// operation and the OS error, never the file's content.
class FileError : public AppError {
public:
    FileError(QString code, QString description)
        : AppError(QStringLiteral("file"), std::move(code), std::move(description),
                   QStringLiteral("A file could not be saved."))
    {
    }
};
