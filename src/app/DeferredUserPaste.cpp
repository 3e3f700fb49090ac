#include "app/DeferredUserPaste.h"

#include "core/log/Log.h"
#include "core/queue/MainQueue.h"
#include "core/time/Clock.h"
#include "insertion/AccessibilityReaders.h"
#include "insertion/AccessibilityWarmup.h"
#include "insertion/ClipboardPaste.h"
#include "insertion/PasteSettle.h"
#include "platform/Accessibility.h"
#include "platform/AccessibilityNames.h"
#include "platform/Pasteboard.h"
#include "platform/SyntheticKeyboard.h"
#include "platform/Workspace.h"

DeferredUserPaste::DeferredUserPaste(InsertionPlatform platform, std::function<void(Work)> enqueue)
    : m_platform(std::move(platform))
    , m_enqueue(std::move(enqueue))
{
    if (!m_enqueue)
        m_enqueue = [](Work work) { MainQueue::async(std::move(work)); };
}

bool DeferredUserPaste::defer()
{
    Pasteboard& pasteboard = *m_platform.pasteboard;
    auto& restorations = TextInserter::ClipboardRestorations::shared();
    if (!restorations.hasPendingRestoration(pasteboard.name()))
        return false;
    auto held = std::make_shared<Held>();
    held->app = m_platform.workspace->frontmostApplication();
    const auto watcher = m_lifetime.watch();
    const std::weak_ptr<Held> weakHeld = held;
    const bool accepted = restorations.deferPaste(pasteboard, [this, watcher, weakHeld](qint64 restoredChange) {
        // The restore may run anywhere; the replay reads the desktop on the main thread.
        m_enqueue([this, watcher, weakHeld, restoredChange] {
            if (const auto current = weakHeld.lock(); watcher.alive() && current)
                replay(current, restoredChange);
        });
    });
    if (!accepted)
        return false;
    m_held = held;
    // The field is read outside the key handler, which must answer at once.
    m_enqueue([this, watcher, weakHeld] {
        const auto current = weakHeld.lock();
        if (!watcher.alive() || !current || current != m_held || !current->app)
            return;
        current->field = focusedField(*current->app);
    });
    return true;
}

void DeferredUserPaste::cancel()
{
    m_held.reset();
}

void DeferredUserPaste::replay(const std::shared_ptr<Held>& held, qint64 restoredChange)
{
    if (held != m_held)
        return;
    m_held.reset();
    Pasteboard& pasteboard = *m_platform.pasteboard;
    if (!held->app || !held->field || pasteboard.changeCount() != restoredChange)
        return;
    const std::optional<AccessibilityElement> field = focusedField(*held->app);
    if (!field || !(*field == *held->field) || !isPlainTextField(*field))
        return;
    if (!stillInFront(*held->app) || pasteboard.changeCount() != restoredChange)
        return;
    QString failure;
    if (!m_platform.keyboard->postPaste(held->app->processIdentifier, &failure)) {
        Log::info(QStringLiteral("The held-back paste could not be replayed: %1").arg(failure));
        return;
    }
    const bool chromium = TextInserter::isChromiumFamily(held->app->bundlePath);
    PasteSettle::shared().noteSubmitted(pasteboard.name(), TextInserter::clipboardRestoreDelay(chromium),
                                        m_platform.clock->uptime(), true);
}

std::optional<AccessibilityElement> DeferredUserPaste::focusedField(const RunningApplication& app)
{
    if (!stillInFront(app))
        return std::nullopt;
    return TextInserter::focusedElement(*m_platform.accessibility, *m_platform.workspace, app.processIdentifier);
}

// A paste never goes into a password field on its own: the user pressed it
// for another field, a moment ago.
bool DeferredUserPaste::isPlainTextField(const AccessibilityElement& field)
{
    Accessibility& ax = *m_platform.accessibility;
    const std::optional<QString> role = TextInserter::stringAttribute(ax, field, AccessibilityNames::role);
    if (!role || role->isEmpty() || *role == AccessibilityNames::secureTextField)
        return false;
    const std::optional<QString> subrole = TextInserter::stringAttribute(ax, field, AccessibilityNames::subrole);
    return !subrole || *subrole != AccessibilityNames::secureTextField;
}

bool DeferredUserPaste::stillInFront(const RunningApplication& app)
{
    const std::optional<RunningApplication> front = m_platform.workspace->frontmostApplication();
    return front && front->processIdentifier == app.processIdentifier;
}
