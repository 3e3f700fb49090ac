#pragma once
// The rail's narrow view of the dictation controller: its phase and how many
// earlier dictations still finish in the background. Only a real change of
// one of the two is published, so the controller's many other changes
// (partial text, status lines, overlay text) never redraw the rail.
#include "controller/DictationController.h"

#include <QObject>
#include <QPointer>

class PortalControllerStatus final : public QObject {
    Q_OBJECT
public:
    using Phase = DictationController::Phase;
    // `controller` null: idle with nothing in the background (previews).
    explicit PortalControllerStatus(DictationController* controller, QObject* parent = nullptr);

    Phase phase() const { return m_phase; }
    int finishingInBackground() const { return m_finishingInBackground; }

signals:
    void changed();

private:
    void take(Phase phase, int background);

    Phase m_phase = Phase::idle;
    int m_finishingInBackground = 0;
};
