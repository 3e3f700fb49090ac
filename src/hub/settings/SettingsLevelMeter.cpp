#include "hub/settings/SettingsLevelMeter.h"

#include "product/L10n.h"
#include "ui/environment/PortalEnvironment.h"
#include "ui/tokens/PortalColor.h"
#include "ui/type/PortalTextStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr double barWidth = 3;
constexpr double barGap = 2;
constexpr double meterHeight = 18;
constexpr double unlitHeight = 3;
const Portal::Animation levelChange{QEasingCurve(QEasingCurve::Linear), std::chrono::milliseconds(80)};

}

SettingsLevelMeter::SettingsLevelMeter(float level, QWidget* parent)
    : QWidget(parent)
    , m_level(level)
    , m_shown(level)
{
    setAccessibleName(L10n::show(QStringLiteral("Microphone")));
    setAccessibleDescription(accessibleValue(level));
}

SettingsLevelMeter::~SettingsLevelMeter() = default;

bool SettingsLevelMeter::isLit(float level, int index)
{
    // A level that is not a number lights nothing.
    return level > float(index) / float(bars);
}

double SettingsLevelMeter::litHeight(int index)
{
    return 6 + std::min(3 * (index % 4) + index / 2, 12);
}

QString SettingsLevelMeter::accessibleValue(float level)
{
    const double clamped = std::isnan(level) ? 0.0 : std::clamp(double(level), 0.0, 1.0);
    // std::round takes halves away from zero.
    return Portal::formatCount(qint64(std::round(clamped * 100))) + QStringLiteral(" %");
}

void SettingsLevelMeter::setLevel(float level)
{
    if (level == m_level)
        return;
    m_level = level;
    setAccessibleDescription(accessibleValue(level));
    const PortalEnvironment environment = PortalEnvironment::of(this);
    m_shown.moveTo(level, Portal::animation(levelChange, environment.animates, environment.reducesMotion()),
                   environment.animationClock(), [this] { update(); });
}

QSize SettingsLevelMeter::sizeHint() const
{
    return QSize(int(bars * barWidth + (bars - 1) * barGap), int(meterHeight));
}

void SettingsLevelMeter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QColor lit = Portal::color(Portal::Tokens::hm3).resolve(this);
    const QColor unlit = Portal::color(Portal::Tokens::lineStrong).resolve(this);
    for (int index = 0; index < bars; ++index) {
        const bool on = isLit(shownLevel(), index);
        const double height = on ? litHeight(index) : unlitHeight;
        const QRectF bar(index * (barWidth + barGap), meterHeight - height, barWidth, height);
        painter.setBrush(on ? lit : unlit);
        painter.drawRoundedRect(bar, barWidth / 2, barWidth / 2);
    }
}
