#pragma once
// Where written e-mail addresses sit in a text (UTF-16 ranges, in order).
#include "platform/TextRange.h"

#include <QList>
#include <QString>

namespace WrittenEmailAddresses {
QList<TextRange> ranges(const QString& text);
}
