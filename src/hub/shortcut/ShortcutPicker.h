#pragma once
// The shortcut picker of the settings' General section and the onboarding
// shortcut card: the current trigger as a key cap and "Change shortcut";
// while choosing, the help text, the capture field, the last refusal and
// Cancel/Save. Choosing pauses the trigger-key monitor (when there is one)
// so the keys reach the field instead of starting a dictation; every way out
// (Save, Cancel, Escape, the picker going out of sight, the application
// losing the keyboard) resumes it. Save writes the trigger setting once the
// combination proves free.
#include "trigger/ShortcutPickerModel.h"

#include <QPointer>
#include <QWidget>

class DictationController;
class HotkeyMonitor;
class KeyCaps;
class PortalPill;
class PortalText;
class QHBoxLayout;
class Settings;
class ShortcutCaptureField;

class ShortcutPicker final : public QWidget {
    Q_OBJECT
public:
    // `controller` (none: never busy) disables the buttons while a dictation
    // or an account change runs; `hotkey` may be absent: the picker still
    // records, but triggers are not paused.
    ShortcutPicker(Settings& settings, DictationController* controller, HotkeyMonitor* hotkey,
                   QWidget* parent = nullptr);
    ~ShortcutPicker() override;

    const ShortcutPickerModel& model() const { return m_model; }
    ShortcutCaptureField* captureField() const { return m_field; }
    PortalPill* changeButton() const { return m_change; }
    PortalPill* saveButton() const { return m_save; }
    PortalPill* cancelButton() const { return m_cancel; }
    // The key cap's text: the current trigger's short name.
    QString shownTrigger() const { return m_shownTrigger; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void change();
    void showState();
    void showTrigger();

    QPointer<DictationController> m_controller;
    ShortcutPickerModel m_model;
    QHBoxLayout* m_row = nullptr;
    KeyCaps* m_caps = nullptr;
    QString m_shownTrigger;
    PortalPill* m_change = nullptr;
    PortalText* m_help = nullptr;
    ShortcutCaptureField* m_field = nullptr;
    PortalText* m_error = nullptr;
    QWidget* m_actions = nullptr;
    PortalPill* m_cancel = nullptr;
    PortalPill* m_save = nullptr;
    // The field held the keyboard when a host hid the picker to move it.
    bool m_refocus = false;
};
