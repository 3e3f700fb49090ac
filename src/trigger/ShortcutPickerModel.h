#pragma once
// What the shortcut picker shows and does, without drawing: the current
// trigger, the recording area while the user chooses, the last accepted
// recording and the last refusal. While it records, the trigger-key monitor
// stops acting on triggers, so the keys reach the capture field. Saving
// checks that the combination is free and writes the trigger setting.
#include "platform/KeyboardEvent.h"
#include "product/TriggerKey.h"
#include "trigger/ShortcutCaptureState.h"

#include <QPointer>
#include <QUuid>
#include <functional>
#include <optional>

class HotkeyMonitor;
class Settings;

class ShortcutPickerModel {
public:
    struct Dependencies {
        Settings* settings = nullptr; // Settings::shared() when null
        QPointer<HotkeyMonitor> hotkey; // paused while recording; none: nothing paused
        std::function<bool()> isBusy; // a dictation or account change runs
        std::function<void(const TriggerKey&)> checkAvailability; // ShortcutAvailability::check by default
    };

    // What the capture field does with a key event.
    enum class FieldKey { recorded, focusNext, focusPrevious };

    explicit ShortcutPickerModel(Dependencies dependencies);
    ~ShortcutPickerModel();

    // The current trigger's short name, for its key cap.
    QString currentShortName() const;
    bool isEditing() const { return m_editing; }
    const std::optional<TriggerKey>& candidate() const { return m_candidate; }
    // The English text of the last refusal; empty when there is none.
    const QString& error() const { return m_error; }
    // The capture field's text: the candidate, or the prompt.
    QString fieldText() const;
    bool canChange() const;
    bool canSave() const;

    // "Change shortcut".
    void change();
    // A key event of the focused capture field.
    FieldKey fieldKey(const KeyboardEvent& event);
    // The capture field lost the keyboard: the attempt starts afresh.
    void fieldLostFocus() { m_capture = ShortcutCaptureState(); }
    // "Save": keeps the picker open with the refusal when the chord is taken.
    void save();
    // "Cancel", Escape, the view going away or the application losing focus.
    void close();

    // Called after every change of what the picker shows.
    std::function<void()> onChange;

private:
    void captured(const ShortcutCaptureState::Outcome& outcome);
    void changed();
    Settings& settings() const;

    Dependencies m_dependencies;
    ShortcutCaptureState m_capture;
    bool m_editing = false;
    std::optional<TriggerKey> m_candidate;
    QString m_error;
    QUuid m_captureToken;
};
