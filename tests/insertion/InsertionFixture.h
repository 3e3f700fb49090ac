#pragma once
// Fakes and a virtual clock gathered as one InsertionPlatform, with one
// application ("com.example.notes", process 100) showing a text field.
#include "core/shared/SharedInstances.h"
#include "core/time/VirtualClock.h"
#include "insertion/InsertionPlatform.h"
#include "platform/AccessibilityNames.h"
#include "platform/fake/FakeAccessibility.h"
#include "platform/fake/FakeInputActivity.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeSyntheticKeyboard.h"
#include "platform/fake/FakeWorkspace.h"

#include <gtest/gtest.h>

struct InsertionFixture : ::testing::Test {
    static constexpr qint32 pid = 100;

    VirtualClock clock;
    FakeAccessibility ax;
    FakeWorkspace workspace;
    FakePasteboard pasteboard;
    FakeSyntheticKeyboard keyboard;
    FakeInputActivity input;
    InsertionPlatform platform;

    InsertionFixture()
    {
        platform = {&ax, &workspace, &pasteboard, &keyboard, &input, &clock, [this](std::chrono::nanoseconds span) {
                        clock.advance(span);
                    }};
    }
    ~InsertionFixture() override { SharedInstances::resetAll(); }

    RunningApplication notes(qint32 id = pid, QString bundle = QStringLiteral("com.example.notes"))
    {
        RunningApplication app;
        app.processIdentifier = id;
        app.bundleIdentifier = bundle;
        app.localizedName = QStringLiteral("Notes");
        return app;
    }

    // An application in front whose focused element is a text field.
    AccessibilityElement frontField(const QString& value, TextRange selection,
                                    const QString& role = QStringLiteral("AXTextArea"))
    {
        const auto app = ax.addApplication(pid);
        const auto field = ax.addTextField(pid, QStringLiteral("field"), role, value, selection);
        ax.set(app, AccessibilityNames::focusedUIElement, field);
        workspace.setFrontmost(notes());
        return field;
    }
};
