#pragma once
// The short text of a list of dictation languages: the first two names in
// the interface language, joined with ", ", and " +N" for the rest. A code
// that is not offered shows as itself; an empty list gives "".
#include <QString>
#include <QStringList>

QString languageSummary(const QStringList& codes);
