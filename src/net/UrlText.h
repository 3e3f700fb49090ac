#pragma once
// Reading an address as the user wrote it, before QUrl normalises it away.
#include <QString>

namespace UrlText {
bool containsWhiteSpace(const QString& text);
// The authority as written, between "//" and the path, query or fragment:
// QUrl forgets an empty user name, so its "@" is looked for here.
QString writtenAuthority(const QString& text);
}
