#pragma once
// Warns while the fn trigger conflicts with the desktop's own use of the key,
// reading the desktop's setting again every 1.5 seconds so a change made in
// the desktop's settings shows within that time. The main window's look is a
// notice banner; the older card look adds a "Fn setup guide" toggle that
// unfolds the fn-key guide. Nothing shows for any other trigger.
#include "core/time/TimerHandle.h"
#include "hub/settings/SettingsLook.h"

#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

class Clock;
class QAbstractButton;
class Settings;

class FnConflictNotice : public QWidget {
public:
    static constexpr std::chrono::milliseconds refreshInterval{1500};

    struct Desktop {
        // Whether the desktop keeps an fn-key action at all (none on X11).
        bool hasSetting = false;
        std::function<std::optional<int>()> fnAction = [] { return std::nullopt; };
        // The fn-key guide the card look unfolds; null: none.
        std::function<QWidget*()> guide;
    };

    FnConflictNotice(Settings& settings, SettingsLook look, Desktop desktop, Clock* clock = nullptr,
                     QWidget* parent = nullptr);
    ~FnConflictNotice() override;

    bool warning() const;
    QWidget* warningView() const { return m_warning; }
    QAbstractButton* guideToggle() const { return m_guideToggle; }
    QWidget* guide() const { return m_guide; }

private:
    void tick();
    void refresh();

    Settings& m_settings;
    SettingsLook m_look;
    Desktop m_desktop;
    Clock& m_clock;
    std::optional<int> m_fnAction;
    TimerHandle m_timer;
    QWidget* m_warning = nullptr;
    QWidget* m_card = nullptr;
    QAbstractButton* m_guideToggle = nullptr;
    QWidget* m_guide = nullptr;
};
