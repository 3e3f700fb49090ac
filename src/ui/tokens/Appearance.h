#pragma once
// Which of the two looks a view draws in. Every colour of the design is a
// light/dark pair resolved when it is painted, so any view can be drawn in
// either look whatever the desktop uses: a window can be forced into one, and
// off-screen renders draw both.
#include <optional>

class QWidget;

enum class Appearance { light, dark };

namespace Appearances {

// The look `widget` draws in: the nearest override set on it or on one of its
// ancestors, else the desktop's. A null widget draws in the desktop's look.
Appearance of(const QWidget* widget);

// Forces `widget` and everything inside it into `appearance`; nullopt removes
// the override, so the widget follows its parent again.
void setOverride(QWidget* widget, std::optional<Appearance> appearance);

// The desktop's look: dark when the application palette's window colour is
// darker than its text colour. Light without a GUI application.
Appearance system();

}
