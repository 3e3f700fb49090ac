#pragma once
// How the overlay's drawn outline looks for the model's state: the bar's
// capsule, the idle handle, the two cards, or nothing. A plain comparable
// value, so the panel can tell whether the outline changes and the chrome can
// animate from the old look to the new one. Colours are sRGB components
// rounded to three decimals.
#include <QColor>
#include <QList>
#include <QRectF>
#include <optional>

class OverlayModel;

struct OverlayChromeStyle {
    enum class Kind { none, handle, bar, errorCard, resultCard };
    using Components = QList<double>;

    Kind kind = Kind::none;
    // Margin between the content bounds and the drawn shape.
    double inset = 4;
    // Absent: a capsule whose radius is half its height.
    std::optional<double> cornerRadius;
    Components fill{0, 0, 0, 0};
    Components border{0, 0, 0, 0};
    double borderWidth = 0;
    std::optional<Components> glow;

    // The style for the model's current state.
    static OverlayChromeStyle of(const OverlayModel& model);
    // The fill both cards share.
    static const Components& cardFill();

    double radius(const QRectF& rect) const;
    // Four sRGB components, each rounded to three decimals.
    static Components rgba(const QColor& colour);
    static QColor color(const Components& components);

    bool operator==(const OverlayChromeStyle&) const = default;
};
