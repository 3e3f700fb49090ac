#include "trigger/ShortcutPickerModel.h"

#include "product/Settings.h"
#include "product/SharedProduct.h"
#include "product/TriggerKeyCaptureError.h"
#include "trigger/HotkeyMonitor.h"
#include "trigger/HotkeyState.h"
#include "trigger/ShortcutAvailability.h"

namespace {
constexpr qint64 tabKey = 48;
constexpr quint64 focusModifiers = TriggerKey::controlFlag | TriggerKey::optionFlag | TriggerKey::commandFlag;
}

ShortcutPickerModel::ShortcutPickerModel(Dependencies dependencies)
    : m_dependencies(std::move(dependencies))
{
    if (!m_dependencies.checkAvailability)
        m_dependencies.checkAvailability = [](const TriggerKey& key) { ShortcutAvailability::check(key); };
}

ShortcutPickerModel::~ShortcutPickerModel()
{
    // Dictation must never stay paused because a picker went away.
    if (!m_captureToken.isNull() && m_dependencies.hotkey)
        m_dependencies.hotkey->endChoosingShortcut(m_captureToken);
}

Settings& ShortcutPickerModel::settings() const
{
    return m_dependencies.settings ? *m_dependencies.settings : Settings::shared();
}

QString ShortcutPickerModel::currentShortName() const
{
    return settings().triggerKey().shortName();
}

QString ShortcutPickerModel::fieldText() const
{
    return m_candidate ? m_candidate->shortName() : SharedProduct::Copy::shortcutCapturePrompt;
}

bool ShortcutPickerModel::canChange() const
{
    return !m_editing && !(m_dependencies.isBusy && m_dependencies.isBusy());
}

bool ShortcutPickerModel::canSave() const
{
    return m_candidate.has_value() && !(m_dependencies.isBusy && m_dependencies.isBusy());
}

void ShortcutPickerModel::change()
{
    m_candidate.reset();
    m_error.clear();
    m_editing = true;
    m_capture = ShortcutCaptureState();
    if (m_dependencies.hotkey)
        m_captureToken = m_dependencies.hotkey->beginChoosingShortcut();
    changed();
}

ShortcutPickerModel::FieldKey ShortcutPickerModel::fieldKey(const KeyboardEvent& event)
{
    // Tab without Control, Option or Command moves the keyboard on instead of being recorded.
    if (event.keyCode == tabKey && !(event.flags & focusModifiers)) {
        if (event.type != InputEvent::keyDown)
            return FieldKey::recorded;
        return (event.flags & TriggerKey::shiftFlag) ? FieldKey::focusPrevious : FieldKey::focusNext;
    }
    if (const std::optional<ShortcutCaptureState::Outcome> outcome
        = m_capture.process(event.type, event.keyCode, event.flags, event.isRepeat))
        captured(*outcome);
    return FieldKey::recorded;
}

void ShortcutPickerModel::captured(const ShortcutCaptureState::Outcome& outcome)
{
    switch (outcome.kind) {
    case ShortcutCaptureState::Outcome::Kind::selected:
        m_candidate = outcome.trigger;
        m_error.clear();
        changed();
        return;
    case ShortcutCaptureState::Outcome::Kind::invalid:
        m_candidate.reset();
        m_error = outcome.message;
        changed();
        return;
    case ShortcutCaptureState::Outcome::Kind::cancelled:
        close();
        return;
    }
}

void ShortcutPickerModel::save()
{
    if (!canSave())
        return;
    try {
        m_dependencies.checkAvailability(*m_candidate);
    } catch (const TriggerKeyCaptureError& error) {
        m_error = error.userText();
        changed();
        return;
    } catch (...) {
        m_error = SharedProduct::Copy::shortcutUnavailable;
        changed();
        return;
    }
    settings().setTriggerKey(*m_candidate);
    close();
}

void ShortcutPickerModel::close()
{
    if (!m_captureToken.isNull() && m_dependencies.hotkey)
        m_dependencies.hotkey->endChoosingShortcut(m_captureToken);
    m_captureToken = QUuid();
    m_editing = false;
    m_candidate.reset();
    m_error.clear();
    m_capture = ShortcutCaptureState();
    changed();
}

void ShortcutPickerModel::changed()
{
    if (onChange)
        onChange();
}
