#pragma once
// One node of the overlay's small layer system: geometry, fill, border,
// corner radius, an optional shape path, image contents and sublayers, whose
// animatable properties are driven by explicit animations keyed by name. The
// values set here are the model values (where the layer ends up); what is on
// screen at a media time is the presentation value, the model value with the
// running animations applied. Layers never animate by themselves: a change of
// a model value shows at once.
//
// Coordinates are Qt's (y grows downwards). A layer's frame in its parent is
// position − anchorPoint × bounds size; its own coordinates start at
// bounds.topLeft() in the frame's top-left corner.
#include "core/time/Clock.h"
#include "overlay/layers/LayerAnimation.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

class Layer {
public:
    // A horizontal or vertical colour ramp; as a mask its alpha is the mask.
    struct Gradient {
        QList<QColor> colors;
        QList<double> locations;
        // Unit points in the bounds: (0, 0.5) to (1, 0.5) is left to right.
        QPointF start{0.5, 0};
        QPointF end{0.5, 1};
    };

    Layer() = default;
    ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    QRectF bounds;
    QPointF position;
    QPointF anchorPoint{0.5, 0.5};
    double opacity = 1;
    double cornerRadius = 0;
    QColor backgroundColor = Qt::transparent;
    QColor borderColor = Qt::transparent;
    double borderWidth = 0;
    bool hidden = false;
    bool masksToBounds = false;
    double zPosition = 0;
    // A shape layer: the path is filled with fillColor.
    std::optional<QPainterPath> path;
    QColor fillColor = Qt::white;
    // Drawn stretched over the bounds.
    QImage contents;
    std::optional<Gradient> gradient;

    // Sublayers and the mask are owned elsewhere (by the view that made them).
    void addSublayer(Layer* layer);
    void removeSublayer(Layer* layer);
    const std::vector<Layer*>& sublayers() const { return m_sublayers; }
    void setMask(Layer* mask) { m_mask = mask; }
    Layer* mask() const { return m_mask; }

    // Sets the frame in the parent's coordinates: bounds (0, 0, size) and the
    // position that puts the anchor point there.
    void setFrame(const QRectF& frame);
    // The model frame in the parent's coordinates.
    QRectF modelRect() const;

    // Adds `animation` under `key`, starting at `now`; an animation already
    // under that key ends.
    void addAnimation(LayerAnimation animation, const QString& key, Clock::Duration now);
    void removeAnimation(const QString& key);
    void removeAllAnimations();
    const LayerAnimation* animation(const QString& key) const;
    QStringList animationKeys() const;

    LayerValue modelValue(LayerProperty property) const;
    // The model value with every animation of the property that has begun
    // applied in the order they were added.
    LayerValue presented(LayerProperty property, Clock::Duration now) const;
    double presentedNumber(LayerProperty property, Clock::Duration now) const;
    QRectF presentedBounds(Clock::Duration now) const;
    QPointF presentedPosition(Clock::Duration now) const;
    QColor presentedColor(LayerProperty property, Clock::Duration now) const;
    // The presented frame in the parent's coordinates.
    QRectF presentedRect(Clock::Duration now) const;

    // Whether this layer, its mask or a sublayer has an animation still running at `now`.
    bool isAnimating(Clock::Duration now) const;
    // Drops finished animations (those that hold their end stay), here and below.
    void prune(Clock::Duration now);

private:
    std::vector<Layer*> m_sublayers;
    Layer* m_mask = nullptr;
    Layer* m_superlayer = nullptr;
    std::vector<std::pair<QString, LayerAnimation>> m_animations;
};
