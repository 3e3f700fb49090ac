#pragma once
// The status card at the foot of the rail: what dictation is doing or what
// blocks it, the one fix that applies, and "Restart to update" when an
// update waits.
#include "hub/rail/RailStatusModel.h"

#include <QWidget>
#include <functional>

class PortalPill;
class PortalText;
class QAbstractButton;
class RailStatusDot;

class RailStatusCard final : public QWidget {
public:
    explicit RailStatusCard(QWidget* parent = nullptr);

    std::function<void()> onTitle;
    std::function<void(RailStatusModel::Fix)> onFix;
    std::function<void()> onRestart;

    void setModel(const RailStatusModel& model);
    const RailStatusModel& model() const { return m_model; }
    QAbstractButton* statusButton() const { return m_status; }
    PortalPill* fixButton() const { return m_fix; }
    PortalPill* restartButton() const { return m_restart; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RailStatusModel m_model;
    QAbstractButton* m_status;
    RailStatusDot* m_dot;
    PortalText* m_title;
    PortalText* m_sub;
    PortalPill* m_fix;
    PortalPill* m_restart;
};
