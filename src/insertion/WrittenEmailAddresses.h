#pragma once
// Where written e-mail addresses sit in a text (UTF-16 ranges, in order).
// Named apart from the cleanup rules' address formatting: a program links both.
#include "platform/TextRange.h"

#include <QList>
#include <QString>

namespace WrittenEmailAddresses {
QList<TextRange> ranges(const QString& text);
}
