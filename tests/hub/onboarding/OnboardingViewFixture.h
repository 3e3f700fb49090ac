#pragma once
// A walkthrough view over settings in memory, its own onboarding session, a
// virtual clock and a machine whose controller and system state the test
// sets; it records what the view asked of them.
#include "hub/onboarding/OnboardingView.h"
#include "hub/shortcut/ShortcutPicker.h"
#include "onboarding/OnboardingSession.h"

#include "core/store/InMemoryDefaults.h"
#include "core/time/VirtualClock.h"
#include "product/Settings.h"
#include "trigger/HotkeyEvent.h"
#include "trigger/HotkeyMonitor.h"

#include <memory>

struct OnboardingViewFixture {
    using Phase = OnboardingFlow::DictationPhase;

    VirtualClock clock;
    Settings settings{std::make_shared<InMemoryDefaults>()};
    OnboardingSession session;
    Phase phase = Phase::idle;
    bool micTesting = false;
    int insertions = 0;
    std::optional<QString> lastInserted;
    std::optional<QString> lastError;
    double recordingSeconds = 0;
    int finished = 0;
    QStringList cancelled;
    QList<Permissions::Pane> openedPanes;
    // Never started: the shortcut picker only pauses what it would act on.
    HotkeyMonitor monitor;
    std::unique_ptr<OnboardingView> view;

    // `withShortcutPicker` puts the real picker on the shortcut card.
    explicit OnboardingViewFixture(OnboardingFlow::Options options = {}, bool withShortcutPicker = false)
    {
        settings.setUsesTalvenoraAccount(false);
        OnboardingFlow::Links links;
        links.phase = [this] { return phase; };
        links.micTesting = [this] { return micTesting; };
        links.startMicTest = [this] { micTesting = true; };
        links.stopMicTest = [this] { micTesting = false; };
        links.cancelDictation = [this](const QString& reason) {
            cancelled << reason;
            phase = Phase::idle;
        };
        links.successfulInsertionCount = [this] { return insertions; };
        links.lastInserted = [this] { return lastInserted; };
        links.finish = [this] { ++finished; };
        OnboardingViewServices services;
        services.micTestLevel = [] { return 0.2f; };
        services.recordingSeconds = [this] { return recordingSeconds; };
        services.lastError = [this] { return lastError; };
        services.openPane = [this](Permissions::Pane pane) { openedPanes << pane; };
        if (withShortcutPicker)
            services.shortcutPicker = [this]() -> QWidget* { return new ShortcutPicker(settings, nullptr, &monitor); };
        options.clock = &clock;
        view = std::make_unique<OnboardingView>(settings, session, links, options, services);
        view->resize(920, 720);
    }

    OnboardingFlow& flow() { return view->flow(); }

    void hearAudio()
    {
        for (int sample = 0; sample < 3; ++sample)
            view->micTestLevelChanged(0.2f, micTesting);
    }
    void pressTrigger()
    {
        session.handleHotkey(HotkeyEvent::triggerDown(settings.triggerKey()));
        session.handleHotkey(HotkeyEvent::triggerUp(settings.triggerKey()));
    }
    // What the dictation controller does for a dictation into the focused field.
    void dictate(const QString& text);
};
