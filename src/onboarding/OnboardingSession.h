#pragma once
// Whether the first-run walkthrough owns the trigger key right now. While it
// is active (and not in its practice step) every trigger press and release
// goes to it, to prove the user can press the chosen key, and never starts a
// dictation; in practice the events go on to the controller so the practice
// dictation is real. The proof (the verified key) survives hiding the
// walkthrough; each withdrawal of it raises a generation observers compare.
// Main thread only.
#include "product/TriggerKey.h"

#include <QObject>
#include <optional>

class HotkeyEvent;

class OnboardingSession final : public QObject {
    Q_OBJECT
public:
    static OnboardingSession& shared();
    static void resetForTests();

    bool isActive() const { return m_isActive; }
    bool isCheckingShortcut() const { return m_isCheckingShortcut; }
    bool shortcutIsDown() const { return m_shortcutIsDown; }
    const std::optional<TriggerKey>& verifiedShortcut() const { return m_verifiedShortcut; }
    quint64 shortcutInvalidationGeneration() const { return m_generation; }
    bool isPracticing() const { return m_practicing; }

    // A clean start: no proof, active.
    void begin();
    // Finishing: inactive and the proof dropped.
    void end();
    // Hiding or leaving: inactive, the proof kept.
    void suspend();
    void resume();
    // Leaves practice (and any check) but stays active with the proof.
    void pausePractice();
    // Withdraws the proof; the generation grows.
    void invalidateShortcut();
    // Only while active. A proof for another key is dropped (the generation
    // stays: nothing that was proven for this key is withdrawn).
    void beginShortcutCheck(const TriggerKey& key);
    // Only while active and with a proof.
    void beginPractice();

    // Offered every trigger-key event before the controller; true when the
    // walkthrough took it.
    bool handleHotkey(const HotkeyEvent& event);

signals:
    void changed();

private:
    void setShortcutIsDown(bool down);
    void setChecking(bool checking, std::optional<TriggerKey> key);

    bool m_isActive = false;
    bool m_isCheckingShortcut = false;
    bool m_shortcutIsDown = false;
    std::optional<TriggerKey> m_verifiedShortcut;
    quint64 m_generation = 0;
    std::optional<TriggerKey> m_checkingKey;
    bool m_practicing = false;
};
