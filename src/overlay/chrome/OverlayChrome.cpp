#include "overlay/chrome/OverlayChrome.h"

#include "overlay/chrome/OverlayGlow.h"
#include "overlay/chrome/OverlayMotion.h"

OverlayChrome::OverlayChrome()
{
    m_shape.masksToBounds = true;
    m_shape.hidden = true;
    m_glow.opacity = 0;
    m_shape.addSublayer(&m_glow);
}

void OverlayChrome::removeAnimations()
{
    m_shape.removeAllAnimations();
    m_glow.removeAllAnimations();
}

void OverlayChrome::set(const OverlayChromeStyle& style, const QRectF& rect)
{
    m_shape.hidden = style.kind == OverlayChromeStyle::Kind::none;
    m_shape.bounds = QRectF(-rect.width() / 2, -rect.height() / 2, rect.width(), rect.height());
    m_shape.position = rect.center();
    m_shape.cornerRadius = style.radius(rect);
    m_shape.backgroundColor = OverlayChromeStyle::color(style.fill);
    m_shape.borderColor = OverlayChromeStyle::color(style.border);
    m_shape.borderWidth = style.borderWidth;
    if (style.glow) {
        if (!m_glowKey || *m_glowKey != *style.glow) {
            const QImage image = OverlayGlow::image(*style.glow, glowPadding);
            if (!image.isNull()) {
                m_glow.contents = image;
                m_glow.bounds = QRectF(0, 0, image.width() * 0.5, image.height() * 0.5);
                m_glowKey = *style.glow;
            }
        }
        // Above the centre: Qt's y grows downwards.
        m_glow.position = QPointF(0, -glowOffset);
        m_glow.opacity = 1;
    } else {
        m_glow.opacity = 0;
    }
    m_style = style;
}

void OverlayChrome::morph(const QRectF& from, const QRectF& to, const OverlayChromeStyle& style,
                          Clock::Duration duration, TimingFunction timing, Clock::Duration now)
{
    const double oldRadius = m_shape.cornerRadius;
    const QColor oldFill = m_shape.presentedColor(LayerProperty::backgroundColor, now);
    const QColor oldBorder = m_shape.presentedColor(LayerProperty::borderColor, now);
    const double oldBorderWidth = m_shape.presentedNumber(LayerProperty::borderWidth, now);
    const double oldGlow = m_glow.presentedNumber(LayerProperty::opacity, now);

    set(style, to);
    ++m_serial;
    OverlayMotion::addGeometry(m_shape, from, to, true, oldRadius, m_shape.cornerRadius, m_serial, duration, timing,
                               now);
    auto animate = [&](Layer& layer, LayerProperty property, LayerValue old, LayerValue target, Clock::Duration span,
                       const QString& name) {
        layer.addAnimation(LayerAnimation::basic(property, std::move(old), std::move(target), span, timing),
                           QStringLiteral("overlay-") + name, now);
    };
    if (oldFill != m_shape.backgroundColor)
        animate(m_shape, LayerProperty::backgroundColor, oldFill, m_shape.backgroundColor, duration,
                QStringLiteral("backgroundColor"));
    if (oldBorder != m_shape.borderColor)
        animate(m_shape, LayerProperty::borderColor, oldBorder, m_shape.borderColor, duration,
                QStringLiteral("borderColor"));
    if (oldBorderWidth != m_shape.borderWidth)
        animate(m_shape, LayerProperty::borderWidth, oldBorderWidth, m_shape.borderWidth, duration,
                QStringLiteral("borderWidth"));
    if (oldGlow != m_glow.opacity)
        animate(m_glow, LayerProperty::opacity, oldGlow, m_glow.opacity, glowFade, QStringLiteral("opacity"));
}

void OverlayChrome::appear(const QRectF& rect, const OverlayChromeStyle& style, Clock::Duration duration,
                           TimingFunction timing, Clock::Duration now)
{
    set(style, rect);
    const QRectF start
        = rect.adjusted(rect.width() * 0.04, rect.height() * 0.04, -rect.width() * 0.04, -rect.height() * 0.04);
    m_shape.addAnimation(
        LayerAnimation::basic(LayerProperty::bounds,
                              QRectF(-start.width() / 2, -start.height() / 2, start.width(), start.height()),
                              m_shape.bounds, duration, timing),
        QStringLiteral("overlay-bounds"), now);
    m_shape.addAnimation(
        LayerAnimation::basic(LayerProperty::cornerRadius, style.radius(start), m_shape.cornerRadius, duration, timing),
        QStringLiteral("overlay-cornerRadius"), now);
}
