#include "ui/animation/MotionGhost.h"

#include "ui/animation/MotionPicture.h"

#include <QPainter>
#include <cmath>

MotionGhost::MotionGhost(QPixmap picture, QSize size, QWidget* parent, Clock& clock)
    : QWidget(parent)
    , m_picture(std::move(picture))
    , m_size(size)
    , m_tween(clock)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName({});
}

MotionGhost* MotionGhost::leave(QWidget* leaving, QWidget* parent, const QRect& geometry,
                                const std::optional<Portal::Animation>& animation, const MotionFrame& hidden,
                                Clock& clock)
{
    if (!animation || animation->duration.count() <= 0 || geometry.isEmpty())
        return nullptr;
    auto* ghost = new MotionGhost(leaving->grab(), geometry.size(), parent, clock);
    ghost->setObjectName(QStringLiteral("motion-ghost"));
    // Room below for the offset, so the sinking picture is not cut.
    ghost->setGeometry(geometry.adjusted(0, 0, 0, int(std::ceil(std::max(0.0, hidden.offsetY)))));
    ghost->show();
    ghost->m_tween.start(animation, [ghost, hidden](double progress) {
        ghost->m_frame = MotionFrame::mix(MotionFrame{}, hidden, progress);
        ghost->update();
        if (progress >= 1) {
            ghost->hide();
            ghost->deleteLater();
        }
    });
    return ghost;
}

void MotionGhost::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    MotionPicture::draw(painter, m_picture, QRectF(QPointF(0, 0), QSizeF(m_size)), m_frame);
}
