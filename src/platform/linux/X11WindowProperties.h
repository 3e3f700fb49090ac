#pragma once
// The EWMH properties the workspace and the keyboard read.
#include <QString>
#include <optional>

struct _XDisplay;

namespace X11WindowProperties {
std::optional<unsigned long> activeWindow(_XDisplay* display);
std::optional<qint32> processOf(_XDisplay* display, unsigned long window);
// WM_CLASS: instance and class.
std::pair<QString, QString> classOf(_XDisplay* display, unsigned long window);
std::optional<QString> titleOf(_XDisplay* display, unsigned long window);
}
