#pragma once
// The insights panel at the top of the home page: the heading and the
// period pill, the four stat cards, the activity card with the heat map,
// the notices about usage statistics that are off or in trouble (only when
// there are any) and, last, the card the home page hands in (its learned
// words). It renders the usage tally's document whatever its state, again
// whenever the tally publishes a change, the calendar day ends or the
// application becomes active; the figures count up from zero on showing and
// on each change of period, unless the window does not animate or motion is
// reduced.
#include "usage/UsageCalendar.h"
#include "usage/UsageInsights.h"

#include "core/time/TimerHandle.h"

#include "ui/containers/PortalPanel.h"

#include <QDateTime>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class Clock;
class InsightsActivityCard;
class InsightsPeriodPill;
class InsightsStatGrid;
class ClockTween;
class QVBoxLayout;
class Settings;
class UsageTally;

class InsightsPanel : public PortalPanel {
public:
    struct Options {
        // The clock of the present and of the day's end; the live one when null.
        Clock* clock = nullptr;
        std::function<UsageCalendar()> calendar = &UsageCalendar::current;
        // A home-page preview's fixed date, which wins over the clock.
        std::optional<QDateTime> previewNow;
    };

    InsightsPanel(UsageTally& tally, Settings& settings, QWidget* parent = nullptr);
    InsightsPanel(UsageTally& tally, Settings& settings, Options options, QWidget* parent = nullptr);
    ~InsightsPanel() override;

    // The home page's card closing the panel; the panel takes it over.
    void setTrailingCard(QWidget* card);

    UsageInsights::Period period() const { return m_period; }
    // As if chosen from the pill: remembered for this run, counted up again
    // when it differs.
    void choosePeriod(UsageInsights::Period period);
    const QDateTime& now() const { return m_now; }
    // The figures' share of their value while they count up; 1 at rest.
    double displayProgress() const;
    UsageInsights insights() const;

    InsightsPeriodPill* periodPill() const { return m_pill; }
    InsightsStatGrid* statGrid() const { return m_grid; }
    InsightsActivityCard* activityCard() const { return m_activity; }
    // The notices block; hidden when there is no notice.
    QWidget* notices() const { return m_notices; }

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    QDateTime clockNow() const;
    QDateTime shownNow() const;
    bool sameDay(const QDateTime& a, const QDateTime& b) const;
    void startCountUp();
    void setProgress(double progress);
    void refresh();
    void refreshNotices();
    void scheduleDayEnd();
    void onFileChanged();
    void onActivated();

    QPointer<UsageTally> m_tally;
    QPointer<Settings> m_settings;
    Options m_options;
    Clock& m_clock;
    UsageInsights::Period m_period;
    QDateTime m_now;
    QTimeZone m_nowZone;
    double m_countProgress = 0;
    std::unique_ptr<ClockTween> m_countUp;
    TimerHandle m_dayEnd;
    InsightsPeriodPill* m_pill;
    InsightsStatGrid* m_grid;
    InsightsActivityCard* m_activity;
    QWidget* m_notices;
    QVBoxLayout* m_noticeLines;
    QWidget* m_trailing = nullptr;
};
