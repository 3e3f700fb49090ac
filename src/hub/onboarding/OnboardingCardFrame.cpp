#include "hub/onboarding/OnboardingCardFrame.h"

#include "ui/tokens/Hub.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

OnboardingCardFrame::OnboardingCardFrame(int spacing, QWidget* parent)
    : QWidget(parent)
    , m_content(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("onboarding-card"));
    m_content->setContentsMargins(padding, padding, padding, padding);
    m_content->setSpacing(spacing);
}

void OnboardingCardFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The border is stroked inside the card's edge.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(shape, Hub::card().resolve(this));
    painter.setPen(QPen(Hub::line().resolve(this), 1));
    painter.drawPath(shape);
}
