#pragma once
// A dictated message that ends with a closing line and the signer's name:
// the period a model tends to put after the name is taken off.
#include <QString>

namespace SignOffPunctuation {
bool isClosing(const QString& line);
QString apply(const QString& text);
}
