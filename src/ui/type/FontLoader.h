#pragma once
// Registers the interface typeface's faces for this process, once, before
// any window exists, and says whether they can then be found by name; views
// and text measures draw with the same face either way.
#include <QStringList>

namespace FontLoader {

// The folders searched for the faces, in order: the product's own font folder
// beside the executable (../share/vorlentic/fonts), then where the system's
// font package installs them.
const QStringList& fontDirectories();

// Registers the regular, medium, semibold and bold faces and the display face
// of the first folder that has them; safe to call again. Never fails: without
// the faces every view draws with the system font.
void registerBundledFonts();

// True once a folder's faces were registered and the regular face resolves.
bool interAvailable();

// Forgets the registration result, so a test can run it again.
void resetForTests();

}
