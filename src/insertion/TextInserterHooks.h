#pragma once
// Every platform operation of the insertion flow as a replaceable function,
// so that the whole flow runs against fakes in tests.
#include "insertion/InsertionCaretRecovery.h"
#include "insertion/InsertionReceipt.h"
#include "insertion/InsertionTarget.h"
#include "insertion/LearnerCounters.h"
#include "insertion/PhaseDelivery.h"
#include "insertion/WatchDelivery.h"
#include "platform/RunningApplication.h"

#include <chrono>
#include <functional>
#include <memory>

struct InsertionPlatform;
class Pasteboard;
class Clock;

namespace TextInserter {

struct Hooks {
    std::function<bool()> accessibilityGranted;
    std::function<InsertionTarget()> readTarget;
    std::function<InsertionTarget()> readIdentity;
    std::function<InsertionTarget(InsertionTarget)> enrich; // may be empty
    std::function<void(std::chrono::nanoseconds)> sleep;
    std::function<bool(const InsertionTarget&)> originalDestroyed;
    std::function<bool(const InsertionTarget&)> isEditable;
    std::function<InsertionTarget(const InsertionTarget&)> windowContext;
    std::function<std::optional<RunningApplication>()> frontmostApplication;
    std::function<bool(const AccessibilityElement&, const QString&, const InsertionTarget&, std::function<bool()>)>
        axInsert;
    Pasteboard* pasteboard = nullptr;
    std::function<bool()> postPaste;
    std::function<void(std::chrono::nanoseconds, std::function<void()>)> scheduleRestore;
    std::function<std::shared_ptr<InsertionCaretRecovery>(const InsertionTarget&, const QString&)>
        beginCaretRecovery; // may be empty
    std::function<void(const InsertionReceipt&)> deliveryReceipt; // may be empty
    std::function<void(const WatchDelivery&)> watchDelivery; // may be empty
    std::function<std::optional<LearnerCounters>()> hidCounters;
    std::function<void(const PhaseDelivery&)> onDelivery; // may be empty
    // The uptime clock of the re-read budgets and the settle times.
    Clock* clock = nullptr;

    static Hooks production(const InsertionPlatform& platform);
    // With a reader: it reads both the target and the identity, nothing is
    // enriched, no caret recovery and no counters. Without: production
    // readers, caret recovery reporting through `onDelivery`, counters.
    static Hooks reading(const InsertionPlatform& platform, std::function<InsertionTarget()> reader,
                         std::function<void(const PhaseDelivery&)> onDelivery);
};

}
