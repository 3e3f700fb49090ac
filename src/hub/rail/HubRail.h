#pragma once
// The rail of the older page design: the brand, one row per page including
// Preferences, and a footer with the status line and either the update's
// restart button or the installed version. Unlike the main window's rail it
// follows and sets the routing state's tab, and its status never pulses.
#include "controller/DictationController.h"
#include "hub/window/HubContext.h"
#include "navigation/HubPage.h"
#include "onboarding/DictationReadiness.h"
#include "product/SharedProduct.h"

#include <QWidget>

class HubPillButton;
class PortalControllerStatus;
class PortalText;
class QAbstractButton;

class HubRail final : public QWidget {
public:
    static constexpr double width = SharedProduct::Metrics::railWidth;

    HubRail(const HubContext& context, PortalControllerStatus& status, QWidget* parent = nullptr);

    // The status line's English text and whether its dot is green (else amber).
    static QString statusTitle(DictationController::Phase phase, DictationReadiness readiness,
                               int finishingInBackground);
    static bool statusIsGreen(DictationController::Phase phase, DictationReadiness readiness);

    void setReadiness(DictationReadiness readiness);
    void refresh();

    QList<QAbstractButton*> rows() const { return m_rows; }
    QAbstractButton* statusButton() const { return m_status; }
    HubPillButton* restartButton() const { return m_restart; }
    PortalText* versionLine() const { return m_version; }

private:
    HubPage currentPage() const;
    void rowClicked(HubPage page);

    const HubContext& m_context;
    PortalControllerStatus& m_controller;
    DictationReadiness m_readiness = DictationReadiness::setup;
    QList<QAbstractButton*> m_rows;
    QAbstractButton* m_status;
    HubPillButton* m_restart;
    PortalText* m_version;
};
