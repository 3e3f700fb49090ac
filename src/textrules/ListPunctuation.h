#pragma once
// Consistent punctuation for a dictated list after cleanup: when the items
// carry no final punctuation and only the last one ends with a period, that
// lone period goes.
#include <QString>

namespace ListPunctuation {
QString apply(const QString& text);
bool isItem(const QString& line);
}
