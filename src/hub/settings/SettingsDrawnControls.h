#pragma once
// How a settings page says which catalogue controls it draws and whether a
// field on it holds an unsaved draft: each widget that draws a control is
// marked with it, and a page's report is gathered from the marked widgets
// that are shown within it, so a hidden row or a hidden page reports nothing.
#include "hub/settings/SettingsControl.h"

#include <set>

class QWidget;

namespace SettingsDrawnControls {

// Marks `widget` as drawing `control`; none leaves it unmarked.
void mark(QWidget* widget, std::optional<SettingsControl> control);
std::optional<SettingsControl> markOf(const QWidget* widget);
// Marks `widget` as holding (or no longer holding) an unsaved draft.
void setDraftPending(QWidget* widget, bool pending);

// Every control marked on `root` or a descendant shown within `root`.
std::set<SettingsControl> drawn(const QWidget* root);
// Whether one widget shown within `root` holds a draft.
bool draftPending(const QWidget* root);

}
