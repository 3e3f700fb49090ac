#pragma once
// What the user is told about a failure caught as an exception_ptr.
#include <QString>
#include <exception>

namespace ErrorText {
// An AppError's user text, another exception's message, or "Unknown error".
QString userTextOf(const std::exception_ptr& error);
}
