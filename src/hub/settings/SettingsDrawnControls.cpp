#include "hub/settings/SettingsDrawnControls.h"

#include <QWidget>

namespace {

const char* const controlProperty = "settingsControl";
const char* const draftProperty = "settingsDraftPending";

// `widget` is `root` or shown within it (not hidden itself or by an ancestor
// below `root`); a page not yet on screen still counts what it will show.
bool shownWithin(const QWidget* widget, const QWidget* root)
{
    return widget == root || widget->isVisibleTo(root);
}

}

void SettingsDrawnControls::mark(QWidget* widget, std::optional<SettingsControl> control)
{
    if (control)
        widget->setProperty(controlProperty, rawValue(*control));
}

std::optional<SettingsControl> SettingsDrawnControls::markOf(const QWidget* widget)
{
    const QVariant raw = widget->property(controlProperty);
    return raw.isValid() ? fromRaw<SettingsControl>(raw.toString()) : std::nullopt;
}

void SettingsDrawnControls::setDraftPending(QWidget* widget, bool pending)
{
    widget->setProperty(draftProperty, pending);
}

std::set<SettingsControl> SettingsDrawnControls::drawn(const QWidget* root)
{
    std::set<SettingsControl> controls;
    auto add = [&](const QWidget* widget) {
        if (const auto control = markOf(widget); control && shownWithin(widget, root))
            controls.insert(*control);
    };
    add(root);
    for (const QWidget* child : root->findChildren<QWidget*>())
        add(child);
    return controls;
}

bool SettingsDrawnControls::draftPending(const QWidget* root)
{
    if (root->property(draftProperty).toBool())
        return true;
    for (const QWidget* child : root->findChildren<QWidget*>()) {
        if (child->property(draftProperty).toBool() && shownWithin(child, root))
            return true;
    }
    return false;
}
