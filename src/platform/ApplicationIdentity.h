#pragma once
// Gives an X11 application the product's reverse-domain identity. The
// product's tables (paste-only applications, the assistant's name) speak in
// those identifiers; one table here maps a window's class to them, and any
// other application gets an identifier of its own under "x11.".
#include <QString>

namespace ApplicationIdentity {
QString identify(const QString& windowClass, const QString& windowInstance);
}
