#pragma once
// The walkthrough's view wired to the running application: the dictation
// controller's state and actions, the trigger-key listener, the system's
// permissions and devices, the account and the included service, the
// installed copies, and the settings views it embeds. The controller's and
// the account's changes are forwarded to the view for as long as it lives.
#include "onboarding/OnboardingFlow.h"

#include <functional>

class DictationController;
class HotkeyMonitor;
class OnboardingView;
class QWidget;
class Settings;
struct SettingsServices;

namespace LiveOnboardingView {
// The flow's view of the controller and the system; the key listener's
// state and start come from the caller (the monitor, or a test's own keys).
OnboardingFlow::Links flowLinks(DictationController& controller, std::function<bool()> listenerRunning,
                                std::function<void()> startListener, std::function<void()> finish);
// Forwards the controller's changes to the view while the view lives.
void connectController(OnboardingView& view, DictationController& controller);
// `finish` hides the walkthrough's window (finished or postponed).
QWidget* make(DictationController& controller, HotkeyMonitor& hotkeys, Settings& settings,
              const SettingsServices& settingsServices, std::function<bool()> connectionConfigured,
              std::function<void()> finish);
}
