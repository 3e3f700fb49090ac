#pragma once
// The keys this process posts through XTest, noted just before they are
// posted, so the keyboard tap can tell our own keystrokes from the user's:
// on X11 an event carries no mark of who posted it, and other programs post
// through the same XTest device. A note that no event claims within a
// second is forgotten.
namespace X11SyntheticKeys {

// Notes one event (a press or a release) of the X key `keyCode`.
void note(int keyCode);
// True when an XTest event of `keyCode` is one this process noted; the
// note is used up.
bool claim(int keyCode);

}
