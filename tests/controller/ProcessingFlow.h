#pragma once
// Dictations through processing and delivery on the virtual clock: durable
// recordings in a temporary folder over scripted speech-to-text, a scripted
// model, and an insertion handler in place of the inserter.
#include "ControllerHarness.h"

#include "stt/DurableSTTSession.h"

#include "cleanup/ScriptedLLMClient.h"
#include "support/EventLoopPump.h"

#include <gtest/gtest.h>

inline InsertionTarget editorField()
{
    InsertionTarget target;
    target.processIdentifier = 42;
    target.bundleID = QStringLiteral("org.example.Editor");
    target.appName = QStringLiteral("Editor");
    target.element = AccessibilityElement(QStringLiteral(":1.5"), QStringLiteral("/field"));
    target.role = QStringLiteral("AXTextArea");
    return target;
}

struct ProcessingFlow : ::testing::Test {
    ControllerHarness h;
    QStringList typed;
    std::function<QString(const QString&)> insert = [](const QString& text) { return text; };
    std::function<ScriptedReply(const ScriptedCall&)> model
        = [](const ScriptedCall&) { return ScriptedReply::answer(QStringLiteral("Cleaned text.")); };
    std::optional<qint32> frontmost;
    std::unique_ptr<DictationController> controller;

    void SetUp() override
    {
        h.settings.setSaveHistory(false);
        h.settings.setSkipLLMWhenClean(false);
        auto setup = h.setup();
        setup.seams.sessionFactory = [this]() -> std::shared_ptr<STTSession> {
            DurableSTTSession::Options options;
            options.archiveRoot = h.recoveryRoot.path();
            options.clock = &h.clock;
            return std::make_shared<DurableSTTSession>(h.sessions.make(), h.sessions.function(), options);
        };
        setup.seams.targetReader = [] { return editorField(); };
        setup.seams.initialApplicationReader = [] { return editorField(); };
        setup.seams.frontmostPIDReader = [this] { return frontmost; };
        setup.seams.insertionHandler = [this](const QString& text, const InsertionTarget&, bool) {
            const QString delivered = insert(text);
            typed.append(delivered);
            return delivered;
        };
        setup.seams.cleanupClient
            = std::make_shared<ScriptedLLMClient>(h.clock, [this](const ScriptedCall& call) { return model(call); });
        controller = h.make(std::move(setup));
        controller->deliveryOnReturn().clipboardChangeCount = [] { return qint64(0); };
        controller->deliveryOnReturn().isOwnClipboardChange = [](qint64) { return false; };
    }

    // Moves the clock in small steps, letting the durable session's queue and
    // the main queue run, until `done` holds.
    bool runUntil(const std::function<bool()>& done)
    {
        return pumpUntil([&] {
            if (done())
                return true;
            h.clock.advance(std::chrono::milliseconds(10));
            return done();
        });
    }

    // Records one dictation and answers it with `transcript`.
    std::shared_ptr<DictationJob> dictate(DictationMode mode, const QString& transcript, bool translating = false)
    {
        controller->start(mode);
        const auto job = controller->currentJob();
        EXPECT_TRUE(runUntil([&] { return job->recording && job->recording->recoveryURL(); }))
            << "the recording reaches the disk";
        job->translating = translating;
        controller->finish(PhaseStopCause::keyUp);
        h.sessions.last()->answer(transcript);
        return job;
    }

    bool settled(const std::shared_ptr<DictationJob>& job)
    {
        return runUntil([&] { return job->stage == DictationJob::Stage::settled; });
    }
};
