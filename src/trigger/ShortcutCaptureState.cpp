#include "trigger/ShortcutCaptureState.h"

#include "platform/InputEvent.h"
#include "product/SharedProduct.h"
#include "trigger/HotkeyState.h"

namespace {

constexpr qint64 escapeKey = HotkeyState::escapeKeyCode;

TriggerKeyCaptureError oneKey()
{
    return TriggerKeyCaptureError::oneKey(QStringLiteral("more than one key, or a modifier that is no trigger"),
                                          SharedProduct::Copy::shortcutOneKey);
}

}

ShortcutCaptureState::Candidate ShortcutCaptureState::choice(qint64 code, quint64 flags, bool physicalFn)
{
    // A chord of fn with an ordinary key cannot be stored without fn.
    if (physicalFn && !TriggerKey::isFunctionKey(code)) {
        return TriggerKeyCaptureError::unsupportedModifiers(QStringLiteral("fn held with an ordinary key"),
                                                            TriggerKeyCaptureError::unsupportedMessage);
    }
    try {
        return TriggerKey::captured(code, flags & HotkeyState::modifierMask);
    } catch (const TriggerKeyCaptureError& error) {
        return error;
    }
}

// The fixed modifier-only trigger this modifier key alone is, else oneKey.
ShortcutCaptureState::Candidate ShortcutCaptureState::modifierTrigger(qint64 code, quint64 flags, quint64 modifiers)
{
    for (const TriggerKey& key : TriggerKey::allCases()) {
        if (key.isModifierOnly() && key.keyCode() == code && key.shortcutModifiers() == modifiers
            && (flags & key.flagMask()))
            return key;
    }
    return oneKey();
}

std::optional<ShortcutCaptureState::Outcome> ShortcutCaptureState::process(quint32 type, qint64 code, quint64 flags,
                                                                           bool isRepeat)
{
    if (code == HotkeyState::globeCompanionKeyCode || isRepeat)
        return std::nullopt;
    const quint64 m = flags & HotkeyState::modifierMask;
    if (type == InputEvent::keyDown) {
        if (code == escapeKey) {
            m_cancelling = true;
        } else if (m_keys.isEmpty()) {
            m_sawCharacterKey = true;
            if (!m_multiple)
                m_candidate = choice(code, flags, m_physicalFnDown);
        } else if (!m_keys.contains(code)) {
            m_multiple = true;
            m_candidate = oneKey();
        }
        m_keys.insert(code);
    } else if (type == InputEvent::keyUp) {
        m_keys.remove(code);
    } else if (type == InputEvent::flagsChanged) {
        if (code == TriggerKey::fn.keyCode())
            m_physicalFnDown = flags & HotkeyState::fnFlag;
        if (flags & (HotkeyState::fnFlag | HotkeyState::modifierMask)) {
            if (!m_sawCharacterKey) {
                m_candidate = modifierTrigger(code, flags, m);
            } else if (!m_multiple && m_keys.size() == 1) {
                // A key pressed before its modifiers is judged again when they arrive;
                // letting a modifier go keeps the chord.
                const bool addsModifier = (m & ~m_modifiers) != 0;
                if (addsModifier || m_physicalFnDown)
                    m_candidate = choice(*m_keys.constBegin(), flags, m_physicalFnDown);
            }
        }
    } else {
        return std::nullopt;
    }
    m_modifiers = m;
    if (m != 0 || !m_keys.isEmpty() || m_physicalFnDown)
        return std::nullopt;
    return finish();
}

std::optional<ShortcutCaptureState::Outcome> ShortcutCaptureState::finish()
{
    const Candidate candidate = m_candidate;
    const bool cancelling = m_cancelling;
    *this = ShortcutCaptureState();
    if (cancelling)
        return Outcome::cancelled();
    if (const auto* error = std::get_if<TriggerKeyCaptureError>(&candidate))
        return Outcome::invalid(error->kind(), error->userText());
    if (const auto* trigger = std::get_if<TriggerKey>(&candidate))
        return Outcome::selected(*trigger);
    return std::nullopt;
}
