#include "insertion/TextInserter.h"

#include "core/log/Log.h"
#include "core/queue/MainQueue.h"
#include "core/time/Clock.h"
#include "insertion/AccessibilityInsertion.h"
#include "insertion/ClipboardPaste.h"
#include "insertion/InsertionError.h"
#include "insertion/InsertionPlatform.h"
#include "insertion/LearnerHID.h"
#include "insertion/LearnerSystemTime.h"
#include "insertion/PasteSettle.h"
#include "insertion/SmartSpacing.h"
#include "insertion/TargetCapture.h"
#include "insertion/TargetDecision.h"
#include "platform/Accessibility.h"
#include "platform/Pasteboard.h"
#include "platform/SyntheticKeyboard.h"
#include "platform/Workspace.h"

using namespace std::chrono_literals;

QString TextInserter::pasteFailureMessage(PasteOutcome outcome)
{
    const QString copy = QStringLiteral(" Copy your text and paste it where you want.");
    switch (outcome) {
    case PasteOutcome::submitted:
        return {};
    case PasteOutcome::userPasteHeld:
        return QStringLiteral("Your own paste is still waiting for your clipboard, so nothing was pasted.") + copy;
    case PasteOutcome::snapshotRefused:
        return QStringLiteral("Your clipboard is too large or too slow to set aside safely, so nothing was pasted.")
            + copy;
    case PasteOutcome::clipboardChangedDuringSnapshot:
        return QStringLiteral("Your clipboard changed while it was being set aside, so nothing was pasted.") + copy;
    case PasteOutcome::writeFailed:
        return QStringLiteral("The clipboard could not be written, so nothing was pasted.") + copy;
    case PasteOutcome::replacedByAnotherCopy:
        return QStringLiteral("Another copy replaced the clipboard before the paste, so nothing was pasted.") + copy;
    case PasteOutcome::keystrokeFailed:
        return QStringLiteral("The system could not send the paste shortcut.") + copy;
    }
    return copy.trimmed();
}

QString TextInserter::accessibilityUnavailableMessage()
{
    return QStringLiteral("The accessibility bus of this session is not running, so Talvenora Quive can't type into "
                          "other apps. Copy your text and paste it where you want.");
}

TextInserter::Hooks TextInserter::Hooks::production(const InsertionPlatform& platform)
{
    const InsertionPlatform p = platform;
    Hooks h;
    h.accessibilityGranted = [p] { return p.accessibility->isAvailable(); };
    h.readTarget = [p] { return captureIdentity(p); };
    h.readIdentity = [p] { return captureFocusIdentity(p); };
    h.enrich = [p](InsertionTarget t) { return enrichTarget(*p.accessibility, std::move(t)); };
    h.sleep = p.sleep;
    h.originalDestroyed
        = [p](const InsertionTarget& t) { return t.element && elementIsDestroyed(*p.accessibility, *t.element); };
    h.isEditable = [p](const InsertionTarget& t) { return isEditableTarget(*p.accessibility, t); };
    h.windowContext = [p](const InsertionTarget& t) { return captureWindowContext(p, t); };
    h.frontmostApplication = [p] { return p.workspace->frontmostApplication(); };
    h.axInsert
        = [p](const AccessibilityElement& e, const QString& text, const InsertionTarget& t,
              std::function<bool()> current) { return TextInserter::axInsert(*p.accessibility, e, text, t, current); };
    h.pasteboard = p.pasteboard;
    h.postPaste = [p] {
        QString failure;
        const bool posted = p.keyboard->postPaste(std::nullopt, &failure);
        if (!posted)
            Log::info(QStringLiteral("paste keystroke not posted: ") + failure);
        return posted;
    };
    Clock* clock = p.clock;
    h.scheduleRestore = [clock](std::chrono::nanoseconds delay, std::function<void()> block) {
        MainQueue::async([clock, delay, block = std::move(block)] { clock->schedule(delay, block); });
    };
    h.hidCounters = [] { return std::optional<LearnerCounters>(); };
    h.clock = p.clock;
    return h;
}

TextInserter::Hooks TextInserter::Hooks::reading(const InsertionPlatform& platform,
                                                 std::function<InsertionTarget()> reader,
                                                 std::function<void(const PhaseDelivery&)> onDelivery)
{
    Hooks h = production(platform);
    h.onDelivery = onDelivery;
    if (reader) {
        h.readTarget = reader;
        h.readIdentity = reader;
        h.enrich = nullptr;
        h.beginCaretRecovery = nullptr;
        h.hidCounters = [] { return std::optional<LearnerCounters>(); };
        return h;
    }
    const InsertionPlatform p = platform;
    h.beginCaretRecovery = [p, onDelivery](const InsertionTarget& target, const QString& text) {
        std::function<void(const InsertionCaretRecovery::Observation&)> observed;
        if (onDelivery)
            observed = [onDelivery](const InsertionCaretRecovery::Observation& o) {
                onDelivery(PhaseDelivery::pasteObserved(o.outcome));
            };
        return InsertionCaretRecovery::begin(p, target, text, observed);
    };
    h.hidCounters = [p] { return std::optional<LearnerCounters>(LearnerHID::counters(*p.input)); };
    return h;
}

QString TextInserter::insert(const QString& text, const InsertionOptions& options, const InsertionPlatform& platform,
                             std::function<InsertionTarget()> targetReader,
                             std::function<void(const InsertionReceipt&)> onDelivered,
                             std::function<void(const PhaseDelivery&)> onDelivery,
                             std::function<void(const WatchDelivery&)> onWatchDelivery)
{
    const bool withReader = bool(targetReader);
    Hooks hooks = Hooks::reading(platform, std::move(targetReader), std::move(onDelivery));
    if (!withReader) {
        hooks.deliveryReceipt = std::move(onDelivered);
        hooks.watchDelivery = std::move(onWatchDelivery);
    }
    return performInsertion(text, options, hooks);
}

namespace {
struct Flow {
    const InsertionOptions& options;
    const TextInserter::Hooks& hooks;
    std::optional<TextInserter::TargetMismatch> lastMismatch;
    std::function<void()> earlyRestore;

    QString mismatchReason(const InsertionTarget& t, const InsertionTarget& i) const
    {
        if (!t.processIdentifier)
            return QStringLiteral("originalAppUnavailable");
        if (!i.processIdentifier || *i.processIdentifier != *t.processIdentifier)
            return QStringLiteral("applicationChanged");
        if (!t.element)
            return QStringLiteral("originalFieldUnavailable");
        if (!i.element)
            return QStringLiteral("currentFieldUnavailable");
        return QStringLiteral("fieldChanged");
    }

    bool stillCurrent(const InsertionTarget& t, const QString& label)
    {
        InsertionTarget i = hooks.readIdentity();
        if (options.retryUnreadableFocus && t.processIdentifier) {
            const auto start = hooks.clock->uptime();
            int count = 0;
            while (!i.element && i.processIdentifier && i.processIdentifier == t.processIdentifier && count < 3) {
                if (hooks.clock->uptime() - start + 100ms > 600ms)
                    break;
                hooks.sleep(100ms);
                i = hooks.readIdentity();
                ++count;
            }
            if (count > 0)
                TextInserter::logFocusRetries(count, i);
        }
        lastMismatch = TextInserter::targetMismatch(t, i);
        if (!lastMismatch)
            return true;
        Log::info(TextInserter::withheldLogLine(mismatchReason(t, i), t, i) + QStringLiteral(" (") + label
                  + QStringLiteral(")"));
        return false;
    }

    void deliverRecords(InsertionReceipt::Method method, const InsertionTarget& c, const QString& text, bool recreated,
                        const std::optional<LearnerCounters>& counters) const
    {
        const auto window = options.expectedTarget ? options.expectedTarget->window : std::nullopt;
        if (hooks.deliveryReceipt && !recreated) {
            if (const auto receipt
                = InsertionReceipt::make(method, c, window, text, LearnerSystemTime::nowMs(), counters))
                hooks.deliveryReceipt(*receipt);
        }
        if (hooks.watchDelivery) {
            if (const auto watch = WatchDelivery::make(method, c, window, text, LearnerSystemTime::nowMs(), recreated))
                hooks.watchDelivery(*watch);
        }
    }

    [[noreturn]] void mapPasteFailure(const InsertionError& error, const InsertionTarget& c)
    {
        if (error.kind() == InsertionError::Kind::targetChanged && options.expectedTarget) {
            const auto front = hooks.frontmostApplication();
            if (front && (!c.processIdentifier || front->processIdentifier != *c.processIdentifier))
                throw InsertionError::applicationChanged(
                    options.expectedTarget->displayName(),
                    TextInserter::displayName(front->bundleIdentifier, front->localizedName));
            if (lastMismatch == TextInserter::TargetMismatch::currentFieldUnavailable)
                throw InsertionError::fieldUnreadable(c.displayName());
        }
        throw error;
    }
};
}

QString TextInserter::performInsertion(QString text, const InsertionOptions& options, const Hooks& hooks)
{
    Flow flow{options, hooks, std::nullopt, {}};
    InsertionTarget c = hooks.readTarget();

    if (options.dryRun) {
        if (hooks.enrich)
            c = hooks.enrich(c);
        if (options.smartSpacing)
            text = applySpacing(text, c, options.cjkSpacing, options.dictionaryTerms);
        if (!hooks.isEditable(c) && qEnvironmentVariable("VORLENTIC_FORCE_NO_TARGET") == QStringLiteral("1"))
            throw InsertionError::noTarget();
        Log::info(QStringLiteral("dry run \u2014 prepared ") + QString::number(text.size())
                  + QStringLiteral(" characters"));
        return text;
    }

    if (!hooks.accessibilityGranted()) {
        Log::info(QStringLiteral("insertion unavailable: the accessibility bus of this session is not running"));
        throw InsertionError::unavailable(accessibilityUnavailableMessage());
    }

    bool recreated = false;
    if (const auto& e = options.expectedTarget) {
        if (options.retryUnreadableFocus && focusRetryCanHelp(*e)) {
            c = rereadUnreadableFocus(
                c, e->processIdentifier, {}, [&] { return hooks.clock->uptime(); }, hooks.readTarget, hooks.sleep,
                [](int count, const InsertionTarget& t) { logFocusRetries(count, t); });
        }
        const InsertionDecision d = decide(
            *e, c, [&] { return hooks.originalDestroyed(*e); }, [&] { return hooks.isEditable(c); },
            [&] { return hooks.windowContext(c); });
        switch (d.kind) {
        case InsertionDecision::Kind::withhold:
            Log::info(withheldLogLine(rawValue(d.mismatch), *e, c));
            throw withheldError(d.mismatch, *e);
        case InsertionDecision::Kind::waitForOriginalApp:
            Log::info(withheldLogLine(QStringLiteral("applicationChanged"), *e, c));
            throw InsertionError::applicationChanged(e->displayName(), c.displayName());
        case InsertionDecision::Kind::insertRecreatedField:
            Log::info(QStringLiteral("insertion target accepted (re-created field): ") + e->diagnostic()
                      + QStringLiteral(" -> ") + c.diagnostic());
            recreated = true;
            break;
        case InsertionDecision::Kind::insert:
            break;
        }
    }

    const auto counters = hooks.hidCounters();
    if (hooks.enrich)
        c = hooks.enrich(c);

    if (options.keepUserSelection && options.expectedTarget && c.selectedLength >= 1
        && options.expectedTarget->selectedLength == 0) {
        Log::info(withheldLogLine(QStringLiteral("selectionChanged"), *options.expectedTarget, c));
        throw InsertionError::targetChanged();
    }
    if (options.smartSpacing)
        text = applySpacing(text, c, options.cjkSpacing, options.dictionaryTerms);
    if (c.isSecure()) {
        Log::info(QStringLiteral("insertion withheld: secure field ") + c.diagnostic());
        throw InsertionError::unavailable(InsertionError::secureFieldMessage);
    }
    if (!hooks.isEditable(c)) {
        Log::info(QStringLiteral("no editable target: ") + c.diagnostic() + QStringLiteral("; keeping the text"));
        throw InsertionError::noTarget();
    }

    if (options.method == InsertionMethod::automatic && c.element && canUseAccessibility(c)) {
        const auto recovery = hooks.beginCaretRecovery ? hooks.beginCaretRecovery(c, text) : nullptr;
        bool inserted = false;
        try {
            inserted = hooks.axInsert(*c.element, text, c, [&] {
                return flow.stillCurrent(c, QStringLiteral("before Accessibility insert"));
            });
        } catch (...) {
            if (recovery)
                recovery->cancel(false);
            throw;
        }
        if (inserted) {
            if (recovery)
                recovery->submitted(false);
            if (hooks.onDelivery)
                hooks.onDelivery(PhaseDelivery::accessibility());
            Log::info(QStringLiteral("inserted via Accessibility into ") + c.diagnostic());
            flow.deliverRecords(InsertionReceipt::Method::accessibility, c, text, recreated, counters);
            return text;
        }
        if (recovery)
            recovery->cancel(false);
    }

    // Paste.
    try {
        if (!flow.stillCurrent(c, QStringLiteral("before paste")))
            throw InsertionError::targetChanged();
    } catch (const InsertionError& error) {
        flow.mapPasteFailure(error, c);
    }
    if (PasteSettle::shared().userPastePending(hooks.pasteboard->name(), hooks.clock->uptime()))
        throw InsertionError::unavailable(InsertionError::copyInsteadMessage);
    const auto delay = clipboardRestoreDelay(c.isChromiumFamily);
    const auto recovery = hooks.beginCaretRecovery ? hooks.beginCaretRecovery(c, text) : nullptr;
    PasteOutcome outcome = PasteOutcome::submitted;
    try {
        PasteOperations operations;
        operations.postPaste = hooks.postPaste;
        operations.scheduleRestore = [&](std::function<void()> block) { hooks.scheduleRestore(delay, block); };
        operations.onRestorationScheduled = [&](std::function<void()> block) { flow.earlyRestore = block; };
        outcome = paste(
            text, options.restoreClipboard, [&] { return flow.stillCurrent(c, QStringLiteral("during paste")); },
            *hooks.pasteboard, *hooks.clock, operations);
    } catch (const InsertionError& error) {
        if (recovery)
            recovery->cancel(false);
        flow.mapPasteFailure(error, c);
    }
    if (outcome != PasteOutcome::submitted) {
        if (recovery)
            recovery->cancel(false);
        throw InsertionError::unavailable(pasteFailureMessage(outcome));
    }
    if (hooks.onDelivery)
        hooks.onDelivery(PhaseDelivery::paste());
    if (recovery) {
        auto early = flow.earlyRestore;
        recovery->submitted(true, [early] {
            if (early)
                MainQueue::async(early);
        });
    } else {
        const InsertionCaretRecovery::Observation unread{InsertionCaretRecovery::Observation::Outcome::unreadable,
                                                         text.size(), 0};
        Log::info(unread.metadata());
        if (hooks.onDelivery)
            hooks.onDelivery(PhaseDelivery::pasteObserved(unread.outcome));
    }
    PasteSettle::shared().noteSubmitted(hooks.pasteboard->name(), delay, hooks.clock->uptime(), false);
    Log::info(QStringLiteral("paste submitted to ") + c.diagnostic() + QStringLiteral(" restoreAfter=")
              + QString::number(std::chrono::duration<double>(delay).count()) + QStringLiteral("s"));
    flow.deliverRecords(InsertionReceipt::Method::paste, c, text, recreated, counters);
    return text;
}
