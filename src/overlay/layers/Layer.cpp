#include "overlay/layers/Layer.h"

Layer::~Layer()
{
    if (m_superlayer)
        m_superlayer->removeSublayer(this);
    for (Layer* child : m_sublayers)
        child->m_superlayer = nullptr;
}

void Layer::addSublayer(Layer* layer)
{
    if (!layer || layer->m_superlayer == this)
        return;
    if (layer->m_superlayer)
        layer->m_superlayer->removeSublayer(layer);
    layer->m_superlayer = this;
    m_sublayers.push_back(layer);
}

void Layer::removeSublayer(Layer* layer)
{
    std::erase(m_sublayers, layer);
    if (layer && layer->m_superlayer == this)
        layer->m_superlayer = nullptr;
}

void Layer::setFrame(const QRectF& frame)
{
    bounds = QRectF(0, 0, frame.width(), frame.height());
    position = QPointF(frame.x() + anchorPoint.x() * frame.width(), frame.y() + anchorPoint.y() * frame.height());
}

QRectF Layer::modelRect() const
{
    return QRectF(position.x() - anchorPoint.x() * bounds.width(), position.y() - anchorPoint.y() * bounds.height(),
                  bounds.width(), bounds.height());
}

void Layer::addAnimation(LayerAnimation animation, const QString& key, Clock::Duration now)
{
    removeAnimation(key);
    animation.begin = now;
    m_animations.emplace_back(key, std::move(animation));
}

void Layer::removeAnimation(const QString& key)
{
    std::erase_if(m_animations, [&key](const auto& entry) { return entry.first == key; });
}

void Layer::removeAllAnimations()
{
    m_animations.clear();
}

const LayerAnimation* Layer::animation(const QString& key) const
{
    for (const auto& entry : m_animations) {
        if (entry.first == key)
            return &entry.second;
    }
    return nullptr;
}

QStringList Layer::animationKeys() const
{
    QStringList keys;
    for (const auto& entry : m_animations)
        keys.append(entry.first);
    return keys;
}

LayerValue Layer::modelValue(LayerProperty property) const
{
    switch (property) {
    case LayerProperty::bounds:
        return bounds;
    case LayerProperty::position:
        return position;
    case LayerProperty::opacity:
        return opacity;
    case LayerProperty::cornerRadius:
        return cornerRadius;
    case LayerProperty::backgroundColor:
        return backgroundColor;
    case LayerProperty::borderColor:
        return borderColor;
    case LayerProperty::borderWidth:
        return borderWidth;
    case LayerProperty::path:
        return path.value_or(QPainterPath());
    }
    return 0.0;
}

LayerValue Layer::presented(LayerProperty property, Clock::Duration now) const
{
    LayerValue value = modelValue(property);
    for (const auto& [key, animation] : m_animations) {
        if (animation.property != property || now < animation.begin)
            continue;
        if (animation.isFinished(now) && !animation.holdsAtEnd)
            continue;
        const LayerValue sampled = animation.sample(now);
        value = animation.additive ? LayerValues::add(value, sampled) : sampled;
    }
    return value;
}

double Layer::presentedNumber(LayerProperty property, Clock::Duration now) const
{
    const LayerValue value = presented(property, now);
    const double* number = std::get_if<double>(&value);
    return number ? *number : 0.0;
}

QRectF Layer::presentedBounds(Clock::Duration now) const
{
    return std::get<QRectF>(presented(LayerProperty::bounds, now));
}

QPointF Layer::presentedPosition(Clock::Duration now) const
{
    return std::get<QPointF>(presented(LayerProperty::position, now));
}

QColor Layer::presentedColor(LayerProperty property, Clock::Duration now) const
{
    const LayerValue value = presented(property, now);
    const QColor* colour = std::get_if<QColor>(&value);
    return colour ? *colour : QColor(Qt::transparent);
}

QRectF Layer::presentedRect(Clock::Duration now) const
{
    const QRectF b = presentedBounds(now);
    const QPointF p = presentedPosition(now);
    return QRectF(p.x() - anchorPoint.x() * b.width(), p.y() - anchorPoint.y() * b.height(), b.width(), b.height());
}

bool Layer::isAnimating(Clock::Duration now) const
{
    for (const auto& entry : m_animations) {
        if (!entry.second.isFinished(now))
            return true;
    }
    if (m_mask && m_mask->isAnimating(now))
        return true;
    for (const Layer* child : m_sublayers) {
        if (child->isAnimating(now))
            return true;
    }
    return false;
}

void Layer::prune(Clock::Duration now)
{
    std::erase_if(m_animations,
                  [now](const auto& entry) { return entry.second.isFinished(now) && !entry.second.holdsAtEnd; });
    if (m_mask)
        m_mask->prune(now);
    for (Layer* child : m_sublayers)
        child->prune(now);
}
