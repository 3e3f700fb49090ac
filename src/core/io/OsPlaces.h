#pragma once
// Where the product keeps things on this operating system. Each folder is
// named here, not created; the store that writes into it creates it.
#include <QString>

namespace OsPlaces {
QString supportDirectory(); // $XDG_DATA_HOME/Vorlentic
QString logDirectory(); // $XDG_STATE_HOME/Vorlentic
QString configDirectory(); // $XDG_CONFIG_HOME/Vorlentic
QString cacheDirectory(); // $XDG_CACHE_HOME/Vorlentic
QString homeDirectory();
// The shared temporary folder ($TMPDIR or /tmp). Never put private data
// directly under it: use privateTemporaryDirectory().
QString temporaryDirectory();
// A folder only this user can use: $XDG_RUNTIME_DIR when it is set and
// private, else a 0700 folder under the temporary folder named after the
// user id and checked for ownership. Created on first use and remembered
// for the process; throws FileError.
QString privateTemporaryDirectory();
// Forgets the remembered private temporary folder.
void resetForTests();
}
