#include "hub/onboarding/OnboardingIcon.h"

#include "hub/onboarding/OnboardingSymbols.h"

#include <QPainter>
#include <cmath>

OnboardingIcon::OnboardingIcon(const QString& symbol, double size, DynamicColor colour, QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_size(size)
    , m_colour(colour)
{
    setObjectName(QStringLiteral("onboarding-icon"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize OnboardingIcon::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void OnboardingIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF box((width() - m_size) / 2, (height() - m_size) / 2, m_size, m_size);
    OnboardingSymbols::paint(painter, m_symbol, box, m_colour.resolve(this));
}
