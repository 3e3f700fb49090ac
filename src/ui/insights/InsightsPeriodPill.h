#pragma once
// The period pill of the insights header: the chosen period's title and a
// chevron on a white capsule; a press opens a menu of the four periods, the
// current one checked, 4 points below the pill at its leading edge.
// Assistive technologies see a pop-up button named "Usage period" whose
// value is the period.
#include "usage/UsageInsights.h"

#include <QAbstractButton>
#include <QPointer>
#include <functional>

class QMenu;

class InsightsPeriodPill : public QAbstractButton {
public:
    explicit InsightsPeriodPill(UsageInsights::Period period, QWidget* parent = nullptr);

    UsageInsights::Period period() const { return m_period; }
    void setPeriod(UsageInsights::Period period);
    // Called with each period the user picks (also the current one).
    void setOnChoose(std::function<void(UsageInsights::Period)> choose) { m_choose = std::move(choose); }
    // Opens the menu; the open menu, if any.
    void popUp();
    QMenu* menu() const;
    // Where the menu opens, in global coordinates.
    QPoint menuOrigin() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString title() const;

    UsageInsights::Period m_period;
    std::function<void(UsageInsights::Period)> m_choose;
    QPointer<QMenu> m_menu;
    bool m_hovering = false;
};
