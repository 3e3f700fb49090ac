#pragma once
// The user's own paste chord pressed while a dictated text is still on the
// clipboard: the inserter puts the user's clipboard back a moment after its
// own paste, and until then Ctrl+V would paste the dictation again. The
// trigger-key monitor asks `defer` for each such chord; a held chord is
// replayed into the field that had the focus when it was pressed as soon as
// the user's clipboard is back. Anything that shows the moment has passed
// (a click, a scroll or another key, which the monitor reports; sleep,
// another application or desktop; the clipboard written by someone else,
// another field or application in front, a password field) drops it
// instead. Main thread only.
#include "core/shared/LifetimeGuard.h"
#include "insertion/InsertionPlatform.h"
#include "platform/AccessibilityElement.h"
#include "platform/RunningApplication.h"

#include <functional>
#include <memory>
#include <optional>

class DeferredUserPaste {
public:
    using Work = std::function<void()>;

    // `enqueue` runs work later on the main thread (the main queue when empty).
    explicit DeferredUserPaste(InsertionPlatform platform, std::function<void(Work)> enqueue = {});

    // True holds this paste chord back; false lets it through (nothing of
    // ours is on the clipboard, or the restore will not run).
    bool defer();
    // Forgets a held chord.
    void cancel();
    bool isHolding() const { return m_held != nullptr; }

private:
    struct Held {
        std::optional<RunningApplication> app;
        std::optional<AccessibilityElement> field;
    };

    void replay(const std::shared_ptr<Held>& held, qint64 restoredChange);
    std::optional<AccessibilityElement> focusedField(const RunningApplication& app);
    bool isPlainTextField(const AccessibilityElement& field);
    bool stillInFront(const RunningApplication& app);

    InsertionPlatform m_platform;
    std::function<void(Work)> m_enqueue;
    std::shared_ptr<Held> m_held;
    LifetimeGuard m_lifetime;
};
