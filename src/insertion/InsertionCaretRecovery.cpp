#include "insertion/InsertionCaretRecovery.h"

#include "core/log/Log.h"
#include "core/queue/MainQueue.h"
#include "core/queue/SerialQueue.h"
#include "core/shared/SharedInstances.h"
#include "core/time/Clock.h"
#include "insertion/InsertionPlatform.h"
#include "platform/Accessibility.h"
#include "platform/AccessibilityNames.h"
#include "platform/InputActivity.h"
#include "platform/SyntheticKeyboard.h"
#include "platform/Workspace.h"

using namespace std::chrono_literals;
namespace N = AccessibilityNames;
using Decision = InsertionCaretSnapshot::Decision;

namespace {
struct Registry {
    QMutex pendingLock;
    std::weak_ptr<InsertionCaretRecovery> pending;
    std::unique_ptr<SerialQueue> worker;
};
// Never destroyed at exit: its worker thread cannot be joined once the
// application object is gone. resetForTests ends the worker while it can.
Registry& registry()
{
    static Registry& r = *new Registry;
    return r;
}
SerialQueue& worker()
{
    auto& r = registry();
    QMutexLocker lock(&r.pendingLock);
    if (!r.worker) {
        SharedInstances::registerReset(&InsertionCaretRecovery::resetForTests);
        r.worker = std::make_unique<SerialQueue>(QStringLiteral("com.vek.vorlentic.insertion-caret"));
        SharedInstances::endWithApplication(&InsertionCaretRecovery::resetForTests);
    }
    return *r.worker;
}
std::shared_ptr<InsertionCaretRecovery> takePending(bool clear)
{
    auto& r = registry();
    QMutexLocker lock(&r.pendingLock);
    auto pending = r.pending.lock();
    if (clear)
        r.pending.reset();
    return pending;
}
constexpr std::chrono::milliseconds passTimes[] = {0ms, 80ms, 180ms, 350ms, 650ms, 1000ms, 1500ms, 2000ms};
constexpr std::chrono::milliseconds observationWindow{2050};
}

QString InsertionCaretRecovery::Observation::rawValue(Outcome outcome)
{
    return ::rawValue(outcome);
}

QString InsertionCaretRecovery::Observation::metadata() const
{
    return QStringLiteral("paste observation outcome=") + rawValue(outcome) + QStringLiteral(" insertedChars=")
        + QString::number(insertedCharacters) + QStringLiteral(" elapsedMs=") + QString::number(elapsedMilliseconds);
}

InsertionCaretRecovery::InsertionCaretRecovery(Hooks hooks)
    : m_hooks(std::move(hooks))
    , m_started(m_hooks.now())
    , m_allowedCounters(m_hooks.counters())
{
}

bool InsertionCaretRecovery::isHumanInput(std::optional<qint64> sourceMarker)
{
    return !sourceMarker || *sourceMarker != SyntheticKeyboard::syntheticMarker;
}

bool InsertionCaretRecovery::isIsolatedReference(const AccessibilityElement& element, const AccessibilityElement& from)
{
    return !element.isSameReference(from) && element == from;
}

void InsertionCaretRecovery::resetForTests()
{
    cancelPending();
    std::unique_ptr<SerialQueue> worker;
    {
        auto& r = registry();
        QMutexLocker lock(&r.pendingLock);
        worker.swap(r.worker);
    }
}

void InsertionCaretRecovery::cancelPending()
{
    if (auto pending = takePending(false))
        pending->cancel(false);
}

void InsertionCaretRecovery::recordingWillStart(bool fromConsumedShortcut)
{
    if (!fromConsumedShortcut)
        cancelPending();
}

void InsertionCaretRecovery::noteConsumedTrigger(const Input& input)
{
    if (auto pending = takePending(false))
        pending->allowConsumedTrigger(input);
}

std::shared_ptr<InsertionCaretRecovery> InsertionCaretRecovery::begin(const QString& text, Hooks hooks)
{
    if (auto previous = takePending(false))
        previous->cancel(false);
    auto recovery = std::make_shared<InsertionCaretRecovery>(std::move(hooks));
    {
        auto& r = registry();
        QMutexLocker lock(&r.pendingLock);
        r.pending = recovery;
    }
    if (!recovery->prepare(text)) {
        recovery->cancel(false);
        return nullptr;
    }
    return recovery;
}

bool InsertionCaretRecovery::inputCheck()
{
    const Counters now = m_hooks.counters();
    QMutexLocker lock(&m_lock);
    return !m_cancelled && now == m_allowedCounters;
}

bool InsertionCaretRecovery::prepare(const QString& text)
{
    std::weak_ptr<InsertionCaretRecovery> weak = weak_from_this();
    const auto stop = m_hooks.watch([weak](Activity activity) {
        if (auto self = weak.lock())
            self->handle(activity);
    });
    if (!stop)
        return false;
    {
        QMutexLocker lock(&m_lock);
        if (m_cancelled) {
            lock.unlock();
            (*stop)();
            return false;
        }
        m_stopWatching = *stop;
    }
    const auto deadline = m_hooks.now() + readBudget;
    const auto ok = [&] { return m_hooks.now() <= deadline && inputCheck(); };
    if (!ok() || !m_hooks.sameField() || !ok())
        return false;
    const auto count = m_hooks.count();
    if (!count || !ok() || *count > InsertionCaretSnapshot::maximumCharacters)
        return false;
    const auto range = m_hooks.range();
    if (!range || !ok())
        return false;
    const auto value = m_hooks.value();
    if (!value || !ok() || value->size() != *count)
        return false;
    const auto snapshot = InsertionCaretSnapshot::make(*value, *range, text);
    if (!snapshot || !m_hooks.rangeWritable() || !ok() || !m_hooks.sameField() || !ok())
        return false;
    const auto again = m_hooks.range();
    if (!again || !ok() || !(*again == *range))
        return false;
    const auto valueAgain = m_hooks.value();
    if (!valueAgain || !ok() || !InsertionCaretSnapshot::exactlyEqual(*valueAgain, *value))
        return false;
    QMutexLocker lock(&m_lock);
    m_snapshot = snapshot;
    return true;
}

void InsertionCaretRecovery::handle(const Activity& activity)
{
    if (!activity.input) {
        cancel(false);
        return;
    }
    if (!isHumanInput(activity.input->marker))
        return;
    {
        QMutexLocker lock(&m_lock);
        if (m_consumedInputs.contains(*activity.input))
            return;
    }
    cancel(false);
}

void InsertionCaretRecovery::allowConsumedTrigger(const Input& input)
{
    if (input.timestamp == 0 || std::chrono::nanoseconds(input.timestamp) < m_started)
        return;
    if (input.type != InputEvent::flagsChanged && input.type != InputEvent::keyDown && input.type != InputEvent::keyUp)
        return;
    QMutexLocker lock(&m_lock);
    if (m_cancelled)
        return;
    if (m_consumedInputs.contains(input))
        return;
    m_consumedInputs.append(input);
    if (!input.isRepeat && m_allowedCounters.contains(input.type))
        m_allowedCounters[input.type] += 1;
}

void InsertionCaretRecovery::submitted(bool observePaste, std::function<void()> onPasteObserved)
{
    {
        QMutexLocker lock(&m_lock);
        if (m_cancelled || m_wasSubmitted)
            return;
        m_wasSubmitted = true;
        m_observationEnabled = observePaste;
        m_onPasteObserved = std::move(onPasteObserved);
        m_submissionStarted = m_hooks.now();
        m_expiresAt = *m_submissionStarted + observationWindow;
    }
    std::weak_ptr<InsertionCaretRecovery> weak = weak_from_this();
    const auto keep = [this](std::function<void()> cancelWork) {
        QMutexLocker lock(&m_lock);
        if (m_cancelled) {
            lock.unlock();
            cancelWork();
            return;
        }
        m_cancellations.append(std::move(cancelWork));
    };
    for (const auto at : passTimes) {
        keep(m_hooks.schedule(at, [weak] {
            if (auto self = weak.lock())
                self->m_hooks.runWorker([weak] {
                    if (auto inner = weak.lock())
                        inner->pass();
                });
        }));
    }
    keep(m_hooks.schedule(observationWindow, [weak] {
        if (auto self = weak.lock())
            self->cancel(true);
    }));
}

void InsertionCaretRecovery::pass()
{
    std::optional<InsertionCaretSnapshot> snapshot;
    std::chrono::nanoseconds deadline;
    {
        QMutexLocker lock(&m_lock);
        if (m_cancelled || !m_snapshot)
            return;
        snapshot = m_snapshot;
        deadline = std::min(m_expiresAt.value_or(m_hooks.now()), m_hooks.now() + readBudget);
    }
    const auto budget = [&] { return m_hooks.now() <= deadline; };
    const auto stop = [&] { cancel(false); };
    if (!budget())
        return stop();
    if (!inputCheck())
        return;
    if (!m_hooks.sameField())
        return stop();
    if (!budget())
        return stop();
    if (!inputCheck())
        return stop();
    const auto value = m_hooks.value();
    if (!budget())
        return stop();
    if (!inputCheck())
        return;
    const auto range = m_hooks.range();
    if (!budget())
        return stop();
    if (!inputCheck())
        return;
    if (value) {
        if (InsertionCaretSnapshot::exactlyEqual(*value, snapshot->expected)
            && !InsertionCaretSnapshot::exactlyEqual(snapshot->expected, snapshot->before))
            reportObservation(Observation::Outcome::observed);
        else if (InsertionCaretSnapshot::exactlyEqual(*value, snapshot->before)) {
            QMutexLocker lock(&m_lock);
            m_readableUnchangedDocument = true;
        }
    }
    const Decision decision = snapshot->decision(value, range, false, true);
    if (decision == Decision::wait || decision == Decision::observe)
        return;
    if (decision == Decision::stop)
        return stop();
    {
        QMutexLocker lock(&m_lock);
        if (m_corrections >= 2)
            return;
    }
    if (!m_hooks.sameField())
        return;
    if (!budget())
        return stop();
    if (!inputCheck())
        return;
    const auto valueAgain = m_hooks.value();
    if (!valueAgain)
        return;
    if (!budget())
        return stop();
    if (!inputCheck() || !InsertionCaretSnapshot::exactlyEqual(*valueAgain, snapshot->expected))
        return;
    const auto rangeAgain = m_hooks.range();
    if (!rangeAgain)
        return;
    if (!budget())
        return stop();
    if (!inputCheck() || snapshot->decision(snapshot->expected, rangeAgain, false, true) != Decision::correct)
        return;
    if (!m_hooks.sameField())
        return;
    if (!budget())
        return stop();
    if (!inputCheck())
        return;
    bool written = false;
    {
        // Held across the write so a cancel cannot slip between the last check and it.
        QMutexLocker lock(&m_lock);
        if (m_cancelled || m_corrections >= 2 || !budget() || m_hooks.counters() != m_allowedCounters)
            return;
        written = m_hooks.writeRange(snapshot->end());
        if (written)
            ++m_corrections;
    }
    if (written)
        m_hooks.didCorrect();
    else
        stop();
}

void InsertionCaretRecovery::reportObservation(Observation::Outcome outcome)
{
    std::function<void()> onObserved;
    Observation observation;
    {
        QMutexLocker lock(&m_lock);
        if (!m_wasSubmitted || !m_observationEnabled || m_observationReported)
            return;
        m_observationReported = true;
        if (outcome == Observation::Outcome::observed)
            onObserved = std::move(m_onPasteObserved);
        m_onPasteObserved = nullptr;
        observation.outcome = outcome;
        observation.insertedCharacters = m_snapshot ? m_snapshot->insertedLength : 0;
        const auto elapsed = m_hooks.now() - m_submissionStarted.value_or(m_hooks.now());
        observation.elapsedMilliseconds
            = std::max<qint64>(0, std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }
    if (onObserved)
        onObserved();
    m_hooks.didObserve(observation);
}

void InsertionCaretRecovery::cancel(bool observationDeadline)
{
    Observation::Outcome outcome = Observation::Outcome::unreadable;
    {
        QMutexLocker lock(&m_lock);
        if (observationDeadline && m_snapshot
            && !InsertionCaretSnapshot::exactlyEqual(m_snapshot->expected, m_snapshot->before))
            outcome
                = m_readableUnchangedDocument ? Observation::Outcome::notObserved : Observation::Outcome::unreadable;
    }
    reportObservation(outcome);
    QList<std::function<void()>> cancellations;
    std::function<void()> stopWatching;
    {
        QMutexLocker lock(&m_lock);
        if (m_cancelled)
            return;
        m_cancelled = true;
        cancellations.swap(m_cancellations);
        stopWatching.swap(m_stopWatching);
    }
    for (auto& cancelWork : cancellations)
        cancelWork();
    if (stopWatching)
        stopWatching();
    auto& r = registry();
    QMutexLocker lock(&r.pendingLock);
    if (r.pending.lock().get() == this)
        r.pending.reset();
}

std::shared_ptr<InsertionCaretRecovery> InsertionCaretRecovery::begin(const InsertionPlatform& platform,
                                                                      const InsertionTarget& target,
                                                                      const QString& text,
                                                                      std::function<void(const Observation&)> observed)
{
    if (!MainQueue::isCurrent() || target.isSecure() || !target.element || !target.processIdentifier)
        return nullptr;
    Accessibility* ax = platform.accessibility;
    Workspace* workspace = platform.workspace;
    Clock* clock = platform.clock;
    InputActivity* input = platform.input;
    const qint32 pid = *target.processIdentifier;
    const AccessibilityElement delivery = *target.element;
    const QString diagnostic = target.diagnostic();
    auto resolved = std::make_shared<std::optional<AccessibilityElement>>();
    auto resolvedLock = std::make_shared<QMutex>();
    const auto element = [resolved, resolvedLock]() {
        QMutexLocker lock(resolvedLock.get());
        return *resolved;
    };
    Hooks hooks;
    hooks.now = [clock] { return clock->uptime(); };
    hooks.sameField = [=]() {
        const auto front = workspace->frontmostApplication();
        if (!front || front->processIdentifier != pid)
            return false;
        const auto app = ax->applicationElement(pid);
        if (!app)
            return false;
        app->setMessagingTimeout(callTimeout);
        const auto focused = ax->read(*app, N::focusedUIElement).as<AccessibilityElement>();
        if (!focused || !(*focused == delivery))
            return false;
        const auto again = workspace->frontmostApplication();
        if (!again || again->processIdentifier != pid)
            return false;
        QMutexLocker lock(resolvedLock.get());
        if (!*resolved) {
            // Never the delivery's own reference: its time-out must stay as it is.
            if (!isIsolatedReference(*focused, delivery))
                return false;
            focused->setMessagingTimeout(callTimeout);
            *resolved = focused;
        }
        return true;
    };
    hooks.count = [=]() -> std::optional<qint64> {
        const auto e = element();
        return e ? ax->read(*e, N::numberOfCharacters).as<qint64>() : std::nullopt;
    };
    hooks.range = [=]() -> std::optional<TextRange> {
        const auto e = element();
        return e ? ax->read(*e, N::selectedTextRange).as<TextRange>() : std::nullopt;
    };
    hooks.value = [=]() -> std::optional<QString> {
        const auto e = element();
        return e ? ax->read(*e, N::value).as<QString>() : std::nullopt;
    };
    hooks.rangeWritable = [=]() {
        const auto e = element();
        return e && ax->isSettable(*e, N::selectedTextRange).as<bool>().value_or(false);
    };
    hooks.writeRange = [=](TextRange range) {
        const auto e = element();
        return e && ax->write(*e, N::selectedTextRange, range) == AccessibilityStatus::success;
    };
    hooks.counters = [input] { return input->counters(); };
    hooks.watch = [input, workspace](std::function<void(Activity)> handler) -> std::optional<std::function<void()>> {
        auto stopInput = input->watch([handler](const InputEvent& event) { handler(Activity{event}); });
        if (!stopInput)
            return std::nullopt;
        auto connection = std::make_shared<QMetaObject::Connection>(QObject::connect(
            workspace, &Workspace::applicationActivated, workspace, [handler](qint32) { handler(Activity{}); }));
        return std::function<void()>([stopInput, connection] {
            (*stopInput)();
            MainQueue::async([connection] { QObject::disconnect(*connection); });
        });
    };
    hooks.schedule = [clock](std::chrono::nanoseconds delay, std::function<void()> work) {
        // The timer runs on the worker's loop, whichever thread submitted the paste.
        auto cancelled = std::make_shared<std::atomic<bool>>(false);
        worker().async([clock, delay, cancelled, work = std::move(work)]() mutable {
            clock->schedule(delay, [cancelled, work = std::move(work)] {
                if (!cancelled->load())
                    work();
            });
        });
        return std::function<void()>([cancelled] { cancelled->store(true); });
    };
    hooks.runWorker = [](std::function<void()> work) { worker().async(std::move(work)); };
    hooks.didCorrect = [diagnostic] {
        Log::info(QStringLiteral("insertion caret: restored after acknowledged write (") + diagnostic
                  + QStringLiteral(")"));
    };
    hooks.didObserve = [observed](const Observation& observation) {
        Log::info(observation.metadata());
        if (observed)
            observed(observation);
    };
    return begin(text, std::move(hooks));
}
