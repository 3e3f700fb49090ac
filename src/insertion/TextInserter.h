#pragma once
// Types one finished dictation into the field the user meant: reads the
// focus, compares it with the key-down target, adds spacing, refuses secure
// and non-editable fields, writes through accessibility when the field
// allows it and otherwise pastes with the clipboard saved and restored,
// revalidating the focus right before and during the write. Every refusal
// happens before anything is written; every failure is an InsertionError.
#include "insertion/InsertionOptions.h"
#include "insertion/PasteOutcome.h"
#include "insertion/TextInserterHooks.h"

namespace TextInserter {

QString insert(const QString& text, const InsertionOptions& options, const InsertionPlatform& platform,
               std::function<InsertionTarget()> targetReader = {},
               std::function<void(const InsertionReceipt&)> onDelivered = {},
               std::function<void(const PhaseDelivery&)> onDelivery = {},
               std::function<void(const WatchDelivery&)> onWatchDelivery = {});

QString performInsertion(QString text, const InsertionOptions& options, const Hooks& hooks);

// What the user reads when a paste was not submitted, naming what stopped it.
QString pasteFailureMessage(PasteOutcome outcome);
// What the user reads when this session offers no accessibility bus.
QString accessibilityUnavailableMessage();

}
