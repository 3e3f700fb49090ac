#pragma once
// `--overlay-selftest`: runs the real overlay panel in the application's
// event loop and checks with real window geometry and focus that the bar
// grows from listening to translating to the result card, that only the
// result card accepts the keyboard, that the pending-delivery hint shows in
// full and keeps the bar on a visible screen, that a hidden panel comes back,
// and that a panel found off the current desktop is replaced.
#include <QStringList>

namespace OverlaySelfTest {

bool run(const QStringList& arguments);

}
