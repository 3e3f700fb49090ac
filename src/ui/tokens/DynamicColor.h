#pragma once
// A colour of the design: one value for each look, chosen when it is painted.
#include "ui/tokens/Appearance.h"

#include <QColor>

class QWidget;

struct DynamicColor {
    QColor light;
    QColor dark;

    QColor resolve(Appearance appearance) const { return appearance == Appearance::dark ? dark : light; }
    // The value for the look `widget` draws in (Appearances::of).
    QColor resolve(const QWidget* widget) const { return resolve(Appearances::of(widget)); }

    bool operator==(const DynamicColor&) const = default;
};
