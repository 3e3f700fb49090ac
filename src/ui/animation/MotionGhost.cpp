#include "ui/animation/MotionGhost.h"

#include "ui/animation/MotionPicture.h"
#include "ui/surfaces/PortalBackdrop.h"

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
    QRect area;
    QPixmap shot = picture(leaving, &area);
    auto* ghost = new MotionGhost(std::move(shot), area.size(), parent, clock);
    ghost->setObjectName(QStringLiteral("motion-ghost"));
    // Room below for the offset, so the sinking picture is not cut.
    ghost->setGeometry(area.translated(geometry.topLeft())
                           .adjusted(0, 0, 0, int(std::ceil(std::max(0.0, hidden.offsetY)))));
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

QPixmap MotionGhost::picture(QWidget* leaving, QRect* area)
{
    QList<PortalBackdrop*> backdrops;
    *area = leaving->rect();
    if (QWidget* parent = leaving->parentWidget()) {
        // Not a meta-object class: found by its C++ type.
        for (QObject* child : parent->children()) {
            auto* backdrop = dynamic_cast<PortalBackdrop*>(child);
            if (!backdrop || backdrop->view() != leaving || !backdrop->isVisible())
                continue;
            backdrops.append(backdrop);
            *area |= backdrop->geometry().translated(-leaving->pos());
        }
    }
    if (backdrops.isEmpty())
        return leaving->grab();
    const qreal ratio = leaving->devicePixelRatioF();
    QPixmap shot(area->size() * ratio);
    shot.setDevicePixelRatio(ratio);
    shot.fill(Qt::transparent);
    QPainter painter(&shot);
    // Backdrops lie under the view.
    for (PortalBackdrop* backdrop : backdrops)
        backdrop->render(&painter, backdrop->pos() - leaving->pos() - area->topLeft(), QRegion(),
                         QWidget::DrawChildren);
    leaving->render(&painter, -area->topLeft(), QRegion(), QWidget::DrawChildren);
    return shot;
}

void MotionGhost::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF area(QPointF(0, 0), QSizeF(m_size));
    MotionPicture::draw(painter, m_picture, area, area.center(), m_frame);
}
