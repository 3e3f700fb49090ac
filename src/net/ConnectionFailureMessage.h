#pragma once
// The user text for a transport failure of the dictation service, or none
// when the error is not a transport failure the text knows (the caller then
// keeps its own text).
#include <QString>
#include <exception>
#include <optional>

#include "net/NetworkError.h"

namespace ConnectionFailureMessage {
std::optional<QString> forError(const std::exception_ptr& error);
std::optional<QString> forKind(NetworkError::Kind kind);
}
