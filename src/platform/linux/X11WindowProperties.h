#pragma once
// The EWMH properties the workspace and the keyboard read.
#include <QString>
#include <optional>
#include <vector>

struct _XDisplay;

namespace X11WindowProperties {
std::optional<unsigned long> activeWindow(_XDisplay* display);
// _NET_CLIENT_LIST: the managed top-level windows, oldest first.
std::vector<unsigned long> clientWindows(_XDisplay* display);
// Whether the window is part of the desktop itself (a panel, dock or the
// desktop background) rather than an application's own window.
bool isDesktopFurniture(_XDisplay* display, unsigned long window);
std::optional<qint32> processOf(_XDisplay* display, unsigned long window);
// WM_CLASS: instance and class.
std::pair<QString, QString> classOf(_XDisplay* display, unsigned long window);
std::optional<QString> titleOf(_XDisplay* display, unsigned long window);
}
