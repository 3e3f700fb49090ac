#include "overlay/chrome/OverlayChromeStyle.h"

#include "overlay/model/OverlayModel.h"

#include <cmath>

namespace {
double rounded(double value)
{
    return std::round(value * 1000) / 1000;
}
}

const OverlayChromeStyle::Components& OverlayChromeStyle::cardFill()
{
    static const Components fill = rgba(OverlayModel::card(true));
    return fill;
}

OverlayChromeStyle OverlayChromeStyle::of(const OverlayModel& model)
{
    using K = OverlayState::Kind;
    OverlayChromeStyle style;
    switch (model.state().kind()) {
    case K::error:
        return {
            Kind::errorCard, 4, 8.0, cardFill(), {0.4666666666666667, 0.4666666666666667, 0.4666666666666667, 0.3}, 1,
            std::nullopt};
    case K::result:
        return {Kind::resultCard, 4, 14.0, cardFill(), {1, 1, 1, 0.2}, 1, std::nullopt};
    case K::idle:
        if (model.showHandle())
            return {Kind::handle,    10,  std::nullopt, {0, 0, 0, model.hotkeyActive() ? 0.85 : 0.35},
                    {1, 1, 1, 0.25}, 0.5, std::nullopt};
        return style;
    case K::listening:
        return {Kind::bar, 4, std::nullopt, {0, 0, 0, 1}, {1, 1, 1, 0.32}, 1, rgba(model.accent())};
    default:
        return {Kind::bar, 4, std::nullopt, {0, 0, 0, 1}, {1, 1, 1, 0.32}, 1, std::nullopt};
    }
}

double OverlayChromeStyle::radius(const QRectF& rect) const
{
    return cornerRadius ? *cornerRadius : std::max(0.0, rect.height() / 2);
}

OverlayChromeStyle::Components OverlayChromeStyle::rgba(const QColor& colour)
{
    const QColor srgb = colour.isValid() ? colour.toRgb() : QColor(0, 0, 0);
    return {rounded(srgb.redF()), rounded(srgb.greenF()), rounded(srgb.blueF()), rounded(srgb.alphaF())};
}

QColor OverlayChromeStyle::color(const Components& components)
{
    QColor out;
    if (components.size() >= 4)
        out.setRgbF(float(components[0]), float(components[1]), float(components[2]), float(components[3]));
    return out;
}
