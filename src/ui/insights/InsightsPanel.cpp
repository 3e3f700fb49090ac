#include "ui/insights/InsightsPanel.h"

#include "ui/animation/ClockTween.h"

#include "ui/insights/InsightsActivityCard.h"
#include "ui/insights/InsightsPeriodPill.h"
#include "ui/insights/InsightsStatGrid.h"

#include "usage/InsightsCopy.h"
#include "usage/InsightsNotices.h"
#include "usage/InsightsStat.h"
#include "usage/UsageStatistics.h"
#include "usage/UsageTally.h"

#include "ui/controls/PortalText.h"
#include "ui/environment/PortalEnvironment.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/HubFont.h"

#include "product/L10n.h"
#include "product/Settings.h"

#include "core/time/LiveClock.h"

#include <QEasingCurve>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <chrono>

namespace {

PortalPanel::Options panelOptions()
{
    PortalPanel::Options options;
    options.padding = QMargins(14, 14, 14, 14);
    options.radius = Portal::Radius::insights;
    options.spacing = int(Portal::Gap::insights);
    options.dotGrid = true;
    return options;
}

QEasingCurve countUpCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.33, 1), QPointF(0.68, 1), QPointF(1, 1));
    return curve;
}

// The notices' text: 12 with 2 more between lines.
Portal::TextStyle noticeStyle()
{
    return Portal::TextStyle::make(12, Portal::naturalLineHeight(12) + 2);
}

}

InsightsPanel::InsightsPanel(UsageTally& tally, Settings& settings, QWidget* parent)
    : InsightsPanel(tally, settings, Options{}, parent)
{
}

InsightsPanel::InsightsPanel(UsageTally& tally, Settings& settings, Options options, QWidget* parent)
    : PortalPanel(panelOptions(), parent)
    , m_tally(&tally)
    , m_settings(&settings)
    , m_options(std::move(options))
    , m_clock(m_options.clock ? *m_options.clock : static_cast<Clock&>(LiveClock::shared()))
    , m_period(InsightsCopy::sessionPeriod())
    , m_now(clockNow())
{
    setObjectName(QStringLiteral("home-insights"));
    m_nowZone = m_options.calendar().zone;

    auto* header = new QWidget(this);
    header->setMinimumHeight(32);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(4, 0, 4, 0);
    auto* heading = new PortalText(L10n::show(InsightsCopy::heading()), Portal::TextStyle::insightsHeading,
                                   Portal::color(Portal::Tokens::ink3), header);
    heading->setAccessibleDescription(QStringLiteral("heading"));
    headerRow->addWidget(heading, 0, Qt::AlignVCenter);
    headerRow->addStretch(1);
    headerRow->addSpacing(8);
    m_pill = new InsightsPeriodPill(m_period, header);
    m_pill->setOnChoose([this](UsageInsights::Period period) { choosePeriod(period); });
    headerRow->addWidget(m_pill, 0, Qt::AlignVCenter);
    content()->addWidget(header);

    const UsageInsights now = insights();
    const UsageInsights::Summary summary = now.summary(m_period);
    m_grid = new InsightsStatGrid(InsightsStat::cards(summary), summary, this);
    content()->addWidget(m_grid);
    m_activity = new InsightsActivityCard(now, summary, this);
    content()->addWidget(m_activity);

    m_notices = new QWidget(this);
    m_notices->setObjectName(QStringLiteral("insights-notices"));
    m_noticeLines = new QVBoxLayout(m_notices);
    m_noticeLines->setContentsMargins(4, 0, 4, 0);
    m_noticeLines->setSpacing(4);
    content()->addWidget(m_notices);

    QObject::connect(&tally, &UsageTally::fileChanged, this, [this] { onFileChanged(); });
    QObject::connect(&tally, &UsageTally::statusChanged, this, [this] { refreshNotices(); });
    QObject::connect(&settings, &Settings::keepUsageStatisticsChanged, this, [this] { refreshNotices(); });
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(application, &QGuiApplication::applicationStateChanged, this,
                         [this](Qt::ApplicationState state) {
                             if (state == Qt::ApplicationActive)
                                 onActivated();
                         });
    }
    refreshNotices();
    setProgress(displayProgress());
    scheduleDayEnd();
}

InsightsPanel::~InsightsPanel()
{
    m_dayEnd.cancel();
}

void InsightsPanel::setTrailingCard(QWidget* card)
{
    delete m_trailing;
    m_trailing = card;
    if (card)
        content()->addWidget(card);
}

QDateTime InsightsPanel::clockNow() const
{
    return m_clock.wallTime();
}

QDateTime InsightsPanel::shownNow() const
{
    return m_options.previewNow.value_or(m_now);
}

UsageInsights InsightsPanel::insights() const
{
    return UsageInsights(m_tally ? m_tally->file() : UsageTallyFile{}, shownNow(), m_options.calendar(),
                         UsageStatistics::defaultTypingWordsPerMinute);
}

bool InsightsPanel::sameDay(const QDateTime& a, const QDateTime& b) const
{
    const QTimeZone zone = m_options.calendar().zone;
    return a.toTimeZone(zone).date() == b.toTimeZone(zone).date();
}

double InsightsPanel::displayProgress() const
{
    const PortalEnvironment environment = PortalEnvironment::of(this);
    return environment.animates && !environment.reducesMotion() ? m_countProgress : 1.0;
}

void InsightsPanel::choosePeriod(UsageInsights::Period period)
{
    m_pill->setPeriod(period);
    if (period == m_period)
        return;
    m_period = period;
    InsightsCopy::setSessionPeriod(period);
    refresh();
    startCountUp();
}

void InsightsPanel::showEvent(QShowEvent* event)
{
    PortalPanel::showEvent(event);
    startCountUp();
}

bool InsightsPanel::event(QEvent* event)
{
    // The look or the window's animation switch may have changed.
    if (event->type() == QEvent::ParentChange)
        setProgress(displayProgress());
    return PortalPanel::event(event);
}

void InsightsPanel::startCountUp()
{
    const PortalEnvironment environment = PortalEnvironment::of(this);
    std::optional<Portal::Animation> countUp;
    if (environment.animates && !environment.reducesMotion())
        countUp = Portal::Animation{.curve = countUpCurve(), .duration = Portal::Timing::counter};
    // The panel's own clock, which also ends its day: the count starts at
    // zero now and rises frame by frame from the next one.
    ClockTween::on(m_countUp, m_clock).start(countUp, [this](double progress) {
        m_countProgress = progress;
        setProgress(displayProgress());
    });
}

void InsightsPanel::setProgress(double progress)
{
    m_grid->setProgress(progress);
    m_activity->setProgress(progress);
}

void InsightsPanel::refresh()
{
    const UsageInsights now = insights();
    const UsageInsights::Summary summary = now.summary(m_period);
    m_grid->setStats(InsightsStat::cards(summary), summary);
    m_activity->setInsights(now, summary);
    setProgress(displayProgress());
}

void InsightsPanel::refreshNotices()
{
    while (QLayoutItem* item = m_noticeLines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<InsightsNotices::Notice> notices = m_tally && m_settings
        ? InsightsNotices::make(m_tally->status(), m_settings->keepUsageStatistics())
        : QList<InsightsNotices::Notice>{};
    for (const InsightsNotices::Notice& notice : notices) {
        auto* line
            = new PortalText(L10n::show(notice.text), noticeStyle(),
                             Portal::color(notice.warning ? Portal::Tokens::amber : Portal::Tokens::ink3), m_notices);
        line->setSelectable(true);
        m_noticeLines->addWidget(line);
    }
    // No notice leaves no block and no gap.
    m_notices->setVisible(!notices.isEmpty());
}

void InsightsPanel::onFileChanged()
{
    const QDateTime current = clockNow();
    if (!sameDay(current, m_now))
        m_now = current;
    refresh();
}

void InsightsPanel::onActivated()
{
    const QDateTime current = clockNow();
    const QTimeZone zone = m_options.calendar().zone;
    if (sameDay(current, m_now) && zone == m_nowZone)
        return;
    m_now = current;
    m_nowZone = zone;
    refresh();
}

// The day's end: the next local midnight on the clock, then again each day.
void InsightsPanel::scheduleDayEnd()
{
    m_dayEnd.cancel();
    const QTimeZone zone = m_options.calendar().zone;
    const QDateTime current = clockNow();
    const QDateTime midnight = current.toTimeZone(zone).date().addDays(1).startOfDay(zone);
    const qint64 wait = std::max<qint64>(current.msecsTo(midnight), 1);
    QPointer<InsightsPanel> self(this);
    m_dayEnd = m_clock.schedule(std::chrono::milliseconds(wait), [self] {
        if (!self)
            return;
        self->m_now = self->clockNow();
        self->refresh();
        self->scheduleDayEnd();
    });
}
