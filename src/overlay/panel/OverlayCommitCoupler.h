#pragma once
// Runs every overlay panel's pass once per turn of the main event loop, so
// that all model changes of a turn lead to at most one fit: when the loop is
// about to wait for events, and after a change (a pass posted once, run when
// the turn's work is done).
#include <QList>
#include <QObject>
#include <QPointer>

class OverlayPanel;

class OverlayCommitCoupler : public QObject {
public:
    static OverlayCommitCoupler& shared();

    void registerPanel(OverlayPanel* panel);
    void unregisterPanel(OverlayPanel* panel);
    // Asks for a pass at the end of this turn; several asks make one pass.
    void requestPass();
    void runPasses();
    std::int64_t passes() const { return m_passes; }

private:
    QList<QPointer<OverlayPanel>> m_panels;
    bool m_observing = false;
    bool m_requested = false;
    std::int64_t m_passes = 0;
};
