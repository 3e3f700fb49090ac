#pragma once
// What the dictation controller holds: the current overlay panel for its
// model. It forwards present and dismiss, and replaces the panel's window
// when the window is found off the current desktop (once a second at most,
// and not again for a replacement that never showed up there).
#include "core/time/Clock.h"

#include <QMetaObject>
#include <QPointer>
#include <functional>
#include <memory>

class OverlayModel;
class OverlayPanel;

class OverlayPresenter {
public:
    using SpaceCheck = std::function<bool(OverlayPanel&)>;

    // `spaceCheck` absent: the panel's own check of the current desktop.
    explicit OverlayPresenter(OverlayModel& model, SpaceCheck spaceCheck = {}, Clock* clock = nullptr);
    ~OverlayPresenter();

    void present();
    void dismiss();
    OverlayPanel& panel() const { return *m_panel; }
    int replacements() const { return m_replacements; }
    // A desktop, screen or wake event: replacement may be tried again.
    void workspaceChanged() { m_waitingForWorkspaceChange = false, m_lastReplacement = nullptr; }

private:
    void attach(OverlayPanel& panel);
    void replace(OverlayPanel& panel, const QString& reason, bool presentFresh);

    OverlayModel& m_model;
    SpaceCheck m_spaceCheck;
    Clock& m_clock;
    std::unique_ptr<OverlayPanel> m_panel;
    int m_replacements = 0;
    QPointer<OverlayPanel> m_lastReplacement;
    std::optional<Clock::Duration> m_lastReplacementTime;
    bool m_waitingForWorkspaceChange = false;
    QMetaObject::Connection m_screens;
};
