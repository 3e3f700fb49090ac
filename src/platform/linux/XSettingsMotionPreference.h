#pragma once
// The desktop's animation switch as its XSETTINGS manager publishes it
// ("Gtk/EnableAnimations": 0 asks for less motion). The manager owns the
// selection _XSETTINGS_S<screen> and keeps the settings in a property of its
// window; a new manager announces itself to the root window with a MANAGER
// message. Both are watched on a private connection read on the main thread,
// so a manager that starts, changes the setting, or goes away is followed.
// Without a manager, or off the main thread, motion is not reduced.
#include "platform/MotionPreference.h"

#include <memory>

class QSocketNotifier;
class X11Display;

class XSettingsMotionPreference final : public MotionPreference {
    Q_OBJECT
public:
    XSettingsMotionPreference();
    ~XSettingsMotionPreference() override;

    bool reduced() const override { return m_reduced; }

private:
    // Finds the manager's window and watches it; none when no manager runs.
    void attachToManager();
    void readSettings();
    void readEvents();
    void setReduced(bool reduced);

    std::unique_ptr<X11Display> m_display;
    QSocketNotifier* m_notifier = nullptr;
    unsigned long m_selection = 0;
    unsigned long m_settingsAtom = 0;
    unsigned long m_managerAtom = 0;
    unsigned long m_manager = 0;
    bool m_reduced = false;
};
