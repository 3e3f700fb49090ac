#include "hub/onboarding/OnboardingLinkButton.h"

#include "hub/onboarding/OnboardingSymbols.h"
#include "ui/controls/PortalText.h"
#include "ui/tokens/Hub.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QResizeEvent>
#include <cmath>

OnboardingLinkButton::OnboardingLinkButton(const QString& symbol, const QString& title, const QFont& font, int spacing,
                                           int minimumHeight, QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_title(new PortalText(title, font, Hub::green(), this))
    , m_spacing(spacing)
    , m_minimumHeight(minimumHeight)
{
    setFont(font);
    setText(title);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void OnboardingLinkButton::setSymbol(const QString& symbol)
{
    m_symbol = symbol;
    update();
}

double OnboardingLinkButton::symbolSize() const
{
    return std::round(QFontMetricsF(font()).height());
}

int OnboardingLinkButton::textWidth(int width) const
{
    return std::max(1, width - int(symbolSize()) - m_spacing);
}

QSize OnboardingLinkButton::sizeHint() const
{
    const QSize text = m_title->sizeHint();
    return {int(symbolSize()) + m_spacing + text.width(), std::max(m_minimumHeight, text.height())};
}

int OnboardingLinkButton::heightForWidth(int width) const
{
    return std::max(m_minimumHeight, m_title->heightForWidth(textWidth(width)));
}

void OnboardingLinkButton::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    const int left = int(symbolSize()) + m_spacing;
    const int available = textWidth(width());
    const int textHeight = m_title->heightForWidth(available);
    m_title->setGeometry(left, (height() - textHeight) / 2, available, textHeight);
}

void OnboardingLinkButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double side = symbolSize();
    const QRectF box(0, (height() - side) / 2, side, side);
    OnboardingSymbols::paint(painter, m_symbol, box, Hub::green().resolve(this));
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Hub::greenLine().resolve(this), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
}
