#pragma once
// Draws a widget (and its children) as one picture in a `MotionFrame`: faded
// as a whole, scaled about its centre and moved down. Overlapping children
// fade together instead of showing through each other.
#include "ui/animation/MotionFrame.h"

#include <QGraphicsEffect>

class MotionEffect final : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit MotionEffect(QObject* parent = nullptr);

    const MotionFrame& frame() const { return m_frame; }
    void setFrame(const MotionFrame& frame);

    // Room below for the offset, so the moved picture is not cut.
    QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    MotionFrame m_frame;
};
