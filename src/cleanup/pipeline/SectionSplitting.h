#pragma once
// Cutting a transcript into sections the model cleans one at a time.
#include <QString>
#include <QStringList>

namespace LongTextProcessing {
// Consecutive sections of at most `limit` user-perceived characters (limit
// at least 1), cut after a line break, else after a sentence end, else
// after white space, in the second half of the window; never inside a
// literal of at most `limit` characters or an e-mail address. The sections
// joined with nothing in between give the text back exactly.
QStringList chunks(const QString& text, int limit);
}
