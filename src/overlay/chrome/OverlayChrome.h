#pragma once
// Draws the overlay's outline with two layers (the shape and the glow inside
// it) and moves it between looks: at once (set), as an animated change of
// geometry and colours (morph), or as a short grow-in (appear). Callers pass
// the media time; every change is explicit, nothing animates by itself.
#include "core/time/Clock.h"
#include "overlay/chrome/OverlayChromeStyle.h"
#include "overlay/layers/Layer.h"
#include "overlay/layers/TimingFunction.h"

class OverlayChrome {
public:
    static constexpr double glowOffset = 22;
    static constexpr double glowPadding = 21;
    static constexpr auto glowFade = std::chrono::milliseconds(150);

    OverlayChrome();

    Layer& shape() { return m_shape; }
    Layer& glow() { return m_glow; }
    const std::optional<OverlayChromeStyle>& style() const { return m_style; }
    int serial() const { return m_serial; }

    QRectF modelRect() const { return m_shape.modelRect(); }
    void removeAnimations();
    void set(const OverlayChromeStyle& style, const QRectF& rect);
    void morph(const QRectF& from, const QRectF& to, const OverlayChromeStyle& style, Clock::Duration duration,
               TimingFunction timing, Clock::Duration now);
    void appear(const QRectF& rect, const OverlayChromeStyle& style, Clock::Duration duration, TimingFunction timing,
                Clock::Duration now);

private:
    Layer m_shape;
    Layer m_glow;
    std::optional<OverlayChromeStyle> m_style;
    std::optional<OverlayChromeStyle::Components> m_glowKey;
    int m_serial = 0;
};
