#include "hub/onboarding/OnboardingAudioMeter.h"

#include "product/L10n.h"
#include "ui/environment/PortalEnvironment.h"
#include "ui/tokens/Hub.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const Portal::Animation levelChange{QEasingCurve(QEasingCurve::OutCubic), std::chrono::milliseconds(100)};

}

OnboardingAudioMeter::OnboardingAudioMeter(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"onboarding-audio-meter"_s);
    setAccessibleName(L10n::show(u"Microphone check stopped"_s));
    setFixedHeight(meterHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double OnboardingAudioMeter::normalised(float level, bool running)
{
    if (!running || !std::isfinite(level))
        return 0;
    return std::clamp(double(level) * 4, 0.0, 1.0);
}

double OnboardingAudioMeter::barHeight(double normalisedLevel, int index)
{
    const double fromMiddle = std::abs(index - (bars - 1) / 2) / double((bars - 1) / 2);
    return 8 + 60 * normalisedLevel * (1 - 0.65 * fromMiddle);
}

void OnboardingAudioMeter::setLevel(float level, bool running)
{
    m_running = running;
    setAccessibleName(L10n::show(running ? u"Live microphone audio level"_s : u"Microphone check stopped"_s));
    const double target = normalised(level, running);
    // A meter not on screen has nothing to animate: it shows the level at once.
    const PortalEnvironment environment = PortalEnvironment::of(this);
    const auto animation = isVisible()
        ? Portal::animation(levelChange, environment.animates, environment.reducesMotion())
        : std::nullopt;
    m_shown.moveTo(target, animation, environment.animationClock(), [this] { update(); });
}

QSize OnboardingAudioMeter::sizeHint() const
{
    return {int(bars * barWidth + (bars - 1) * barGap), meterHeight};
}

void OnboardingAudioMeter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(lit(shownLevel()) ? Hub::green().resolve(this) : Hub::line2().resolve(this));
    const double rowWidth = bars * barWidth + (bars - 1) * barGap;
    double x = (width() - rowWidth) / 2;
    for (int index = 0; index < bars; ++index) {
        const double barTall = barHeight(shownLevel(), index);
        painter.drawRoundedRect(QRectF(x, (height() - barTall) / 2, barWidth, barTall), barWidth / 2, barWidth / 2);
        x += barWidth + barGap;
    }
}
