#pragma once
// A dictation controller with every seam replaced: a virtual clock, a fake
// workspace, in-memory settings, scripted speech-to-text sessions, mock
// audio, a recording ducker and a panel that only counts. Nothing reaches a
// microphone, the network, the desktop or a screen.
#include "controller/DictationController.h"

#include "audio/AudioDucking.h"
#include "core/store/InMemoryDefaults.h"
#include "core/time/VirtualClock.h"
#include "overlay/model/OverlayModel.h"
#include "platform/fake/FakeInputActivity.h"
#include "platform/fake/FakeWorkspace.h"
#include "product/Settings.h"
#include "stt/ScriptedSTTSession.h"

#include <QTemporaryDir>
#include <memory>

class CountingDucker final : public AudioDucking {
public:
    void duck() override { ++ducks; }
    void restore() override { ++restores; }
    int ducks = 0;
    int restores = 0;
};

struct ControllerHarness {
    VirtualClock clock;
    FakeWorkspace workspace;
    FakeInputActivity input;
    Settings settings{std::make_shared<InMemoryDefaults>()};
    ScriptedSTTFactory sessions;
    std::shared_ptr<CountingDucker> ducker = std::make_shared<CountingDucker>();
    QTemporaryDir recoveryRoot;
    int panelShown = 0;
    int panelHidden = 0;
    std::vector<QString> traceLines;

    // Every seam a suite needs, ready to be adjusted before make().
    DictationController::Setup setup()
    {
        DictationController::Setup s;
        s.settings = &settings;
        s.clock = &clock;
        s.workspace = &workspace;
        s.input = &input;
        s.recoveryRoot = recoveryRoot.path();
        s.seams.sessionFactory = sessions.function();
        s.seams.audioDucker = ducker;
        s.seams.targetReader = [] { return InsertionTarget(); };
        s.seams.initialApplicationReader = [] { return InsertionTarget(); };
        s.seams.frontmostBundleIDReader = [] { return std::optional<QString>(); };
        s.seams.frontmostPIDReader = [] { return std::optional<qint32>(); };
        s.seams.clipboardWriter = [](const QString&) { return true; };
        s.seams.phaseTraceSink = [this](const QString& line) { traceLines.push_back(line); };
        s.seams.showPanel = [this](bool shown) { ++(shown ? panelShown : panelHidden); };
        return s;
    }

    std::unique_ptr<DictationController> make() { return make(setup()); }
    std::unique_ptr<DictationController> make(DictationController::Setup s)
    {
        auto controller = std::make_unique<DictationController>(std::move(s));
        controller->setUseMockSTT(true);
        controller->setDryRun(true);
        return controller;
    }
};
