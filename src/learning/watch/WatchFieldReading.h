#pragma once
// How the watch session reads the field a dictation went into. It never
// calls the accessibility interface itself; every failure is an answer
// (absent, unreadable, false), never an error. Callable from any queue.
#include "learning/watch/WatchIdentity.h"
#include "learning/watch/WatchRead.h"
#include "learning/watch/WatchReadPlan.h"
#include "platform/TextRange.h"

#include <functional>
#include <optional>

class WatchFieldReading {
public:
    virtual ~WatchFieldReading() = default;

    virtual WatchIdentity identity() = 0;
    // The field's length in UTF-16 units.
    virtual std::optional<int> count() = 0;
    virtual std::optional<TextRange> caret() = 0;
    virtual std::optional<WatchRead> read(const WatchReadPlan& plan) = 0;
    virtual std::optional<QString> placeholder() = 0;
    // Adopts a re-created field when `accepting` takes its text.
    virtual bool rebind(const std::function<bool(const QString&)>& accepting) = 0;
    // The element that took the focus is a button next to the field.
    virtual bool movedFocusIsNearbyButton() = 0;
    // One-time preparation of the target application.
    virtual void prepare() = 0;
    // Forgets every element handle; later reads answer absent.
    virtual void release() = 0;
};
