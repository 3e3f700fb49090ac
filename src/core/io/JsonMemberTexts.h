#pragma once
// The JSON text of each member of a top-level object, exactly as a file holds
// it, so what a program did not change can be written back byte for byte.
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

namespace JsonMemberTexts {

// Member name → the text of its value, for a document already known to parse
// as an object. A name given more than once is left out: which of its values
// a reader kept is not ours to guess.
QHash<QString, QByteArray> of(QByteArrayView document);

}
