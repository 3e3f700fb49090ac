#include "overlay/panel/OverlayPresenter.h"

#include "core/log/Log.h"
#include "core/time/LiveClock.h"
#include "overlay/panel/OverlayPanel.h"

#include <QGuiApplication>

OverlayPresenter::OverlayPresenter(OverlayModel& model, SpaceCheck spaceCheck, Clock* clock)
    : m_model(model)
    , m_spaceCheck(std::move(spaceCheck))
    , m_clock(clock ? *clock : LiveClock::shared())
    , m_panel(std::make_unique<OverlayPanel>(model, &m_clock))
{
    attach(*m_panel);
    // A change of displays may put a stranded bar back in reach: replacement may be tried again.
    m_screens = QObject::connect(qApp, &QGuiApplication::screenAdded, qApp, [this] { workspaceChanged(); });
}

OverlayPresenter::~OverlayPresenter()
{
    QObject::disconnect(m_screens);
}

void OverlayPresenter::attach(OverlayPanel& panel)
{
    if (m_spaceCheck)
        panel.spaceCheck = m_spaceCheck;
    QPointer<OverlayPanel> weak(&panel);
    panel.onLeftActiveSpace = [this, weak] {
        if (!weak || weak->isActiveWindow())
            return;
        if (m_lastReplacementTime && m_clock.uptime() - *m_lastReplacementTime < std::chrono::seconds(1))
            return;
        replace(*weak, QStringLiteral("while shown"), true);
    };
}

void OverlayPresenter::present()
{
    if (m_panel->spaceCheck(*m_panel))
        m_panel->wasOnActiveSpace = true;
    else
        replace(*m_panel, QStringLiteral("before showing"), false);
    m_panel->present(true);
}

void OverlayPresenter::dismiss()
{
    m_panel->dismiss(true);
}

void OverlayPresenter::replace(OverlayPanel& panel, const QString& reason, bool presentFresh)
{
    if (&panel != m_panel.get() || m_waitingForWorkspaceChange)
        return;
    if (&panel == m_lastReplacement.data() && !panel.wasOnActiveSpace) {
        m_waitingForWorkspaceChange = true;
        Log::info(QStringLiteral(
            "overlay: the new bar window is not on the current Space either; waiting for the next Space change"));
        return;
    }
    m_lastReplacementTime = m_clock.uptime();
    const bool wasRequested = panel.isPresentationRequested();
    auto fresh = std::make_unique<OverlayPanel>(m_model, &m_clock);
    attach(*fresh);
    std::unique_ptr<OverlayPanel> old = std::move(m_panel);
    m_panel = std::move(fresh);
    m_lastReplacement = m_panel.get();
    old->retire();
    // The retired window closes on the next turn and is released after it.
    old.release()->deleteLater();
    ++m_replacements;
    Log::info(QStringLiteral("overlay: bar was not on the current Space (") + reason
              + QStringLiteral("); replaced its window"));
    if (presentFresh && wasRequested)
        m_panel->present(false);
}
