#pragma once
// Small pieces every settings section builds with: the glyph for a section's
// or group's symbol, a switch bound to a value, a pill button, and a column
// that stacks the section's parts without spacing.
#include "ui/controls/PortalPill.h"

#include <QString>
#include <functional>
#include <optional>

class PortalSwitch;
class QVBoxLayout;
class QWidget;

namespace SettingsKit {

// The product's glyph for a symbol name ("person.crop.circle").
QString glyph(const QString& symbol);
// A switch labelled `label` (English, spoken, not drawn) showing `on`, that
// calls `changed` when the user flips it; `physicalTarget` names its probe.
PortalSwitch* makeSwitch(const QString& label, bool on, std::function<void(bool)> changed,
                         const std::optional<QString>& physicalTarget = std::nullopt);
// Sets a switch without calling its `changed`.
void show(PortalSwitch* control, bool on);
// A small pill (English title) that calls `pressed`.
PortalPill* makePill(const QString& title, PortalPill::Kind kind, std::function<void()> pressed,
                     const QString& identifier = {});
// A vertical column, no margins, no spacing: its items at the top, each at
// its height for the column's width, so text that wraps keeps every line.
QVBoxLayout* column(QWidget* owner);
// "button-physical:label:" and the English label.
QString labelTarget(const QString& label);
// "button-physical:id:" and the identifier.
QString identifierTarget(const QString& identifier);

}
