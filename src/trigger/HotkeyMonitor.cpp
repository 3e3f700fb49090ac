#include "trigger/HotkeyMonitor.h"

#include "core/log/Log.h"
#include "core/queue/MainQueue.h"
#include "core/time/LiveClock.h"
#include "platform/GlobalKeyboard.h"
#include "platform/Permissions.h"

#include <QPointer>
#include <QStringList>
#include <utility>
#include <algorithm>

namespace {
constexpr Clock::Duration firstRetryDelay = std::chrono::seconds(2);
constexpr Clock::Duration longestRetryDelay = std::chrono::seconds(30);

bool isMouseOrScroll(quint32 type)
{
    return type == InputEvent::leftMouseDown || type == InputEvent::rightMouseDown || type == InputEvent::otherMouseDown
        || type == InputEvent::scrollWheel;
}

bool isTapDisabled(quint32 type)
{
    return type == KeyboardEvent::tapDisabledByTimeout || type == KeyboardEvent::tapDisabledByUserInput;
}
}

HotkeyMonitor::Dependencies HotkeyMonitor::Dependencies::live()
{
    Dependencies dependencies;
    // The X11 key stream needs no accessibility grant; the input-monitoring
    // grant is what stands for it.
    dependencies.accessibilityGranted = [] { return Permissions::inputMonitoringGranted(); };
    dependencies.enqueue = [](Work work) { MainQueue::async(std::move(work)); };
    dependencies.makeConnection = [](HotkeyMonitor& monitor) {
        QPointer<HotkeyMonitor> weak(&monitor);
        return GlobalKeyboard::shared()->openTap(
            [weak](const KeyboardEvent& event) { return weak ? weak->handle(event) : false; });
    };
    return dependencies;
}

HotkeyMonitor::HotkeyMonitor(Dependencies dependencies, QObject* parent)
    : QObject(parent)
    , m_dependencies(std::move(dependencies))
{
    const Dependencies live = Dependencies::live();
    if (!m_dependencies.accessibilityGranted)
        m_dependencies.accessibilityGranted = live.accessibilityGranted;
    if (!m_dependencies.enqueue)
        m_dependencies.enqueue = live.enqueue;
    if (!m_dependencies.makeConnection)
        m_dependencies.makeConnection = live.makeConnection;
    m_context.pasteLastAvailable = [this] { return m_handler && m_pasteLastAvailable && m_pasteLastAvailable(); };
    m_context.translationSlots = [this] { return m_handler && m_translationSlots ? m_translationSlots() : 0; };
    m_context.triggerKeys = m_triggerKeys;
    m_context.intercept = m_interceptTrigger;
}

HotkeyMonitor::~HotkeyMonitor()
{
    if (m_connection)
        m_connection->invalidate();
}

void HotkeyMonitor::setTriggerKeys(const QList<TriggerKey>& keys)
{
    m_triggerKeys = keys;
    updateContext();
}

void HotkeyMonitor::setInterceptTrigger(bool intercept)
{
    m_interceptTrigger = intercept;
    updateContext();
}

void HotkeyMonitor::setHandler(Handler handler)
{
    m_handler = std::move(handler);
    updateContext();
}

void HotkeyMonitor::setWantsKeyDowns(bool wants)
{
    m_wantsKeyDowns = wants;
    updateContext();
}

void HotkeyMonitor::setPasteLastAvailable(std::function<bool()> available)
{
    m_pasteLastAvailable = std::move(available);
    updateContext();
}

void HotkeyMonitor::setTranslationSlots(std::function<int()> slotCount)
{
    m_translationSlots = std::move(slotCount);
    updateContext();
}

void HotkeyMonitor::setTranslationTargetHandler(std::function<void(int)> handler)
{
    m_translationTargetHandler = std::move(handler);
}

void HotkeyMonitor::setUserPasteDeferral(std::function<bool()> deferral)
{
    m_userPasteDeferral = std::move(deferral);
    updateContext();
}

void HotkeyMonitor::setDeferredPasteCancellation(std::function<void()> cancellation)
{
    m_deferredPasteCancellation = std::move(cancellation);
}

void HotkeyMonitor::setConsumedTriggerObserver(std::function<void(const KeyboardEvent&)> observer)
{
    m_consumedTriggerObserver = std::move(observer);
}

// The state machine's view of the configuration, kept current so that an
// event costs no copies, and the keys the tap may have to take.
void HotkeyMonitor::updateContext()
{
    m_context.triggerKeys.clear();
    m_servedTriggers.clear();
    for (const TriggerKey& key : std::as_const(m_triggerKeys)) {
        const TriggerKey served = servingTrigger(key);
        if (!(served == key) && !m_triggerKeys.contains(served))
            m_servedTriggers.insert(served, key);
        if (!m_context.triggerKeys.contains(served))
            m_context.triggerKeys.append(served);
    }
    // Without a listener nothing is taken: there is nobody to act on it.
    m_context.intercept = m_interceptTrigger && m_handler;
    m_context.wantsKeyDowns = m_wantsKeyDowns;
    if (m_userPasteDeferral && m_handler) {
        m_context.deferUserPaste = [this] {
            if (!m_userPasteDeferral || !m_userPasteDeferral())
                return false;
            m_deferredPaste = true;
            return true;
        };
    } else {
        m_context.deferUserPaste = nullptr;
    }
    updateTakenKeys();
}

void HotkeyMonitor::updateTakenKeys()
{
    if (!m_connection)
        return;
    // The paste-last chord and the digits are grabbed only while someone
    // can act on them.
    HotkeyState::Context context = m_context;
    if (!m_handler || !m_pasteLastAvailable)
        context.pasteLastAvailable = nullptr;
    if (!m_handler || !m_translationSlots)
        context.translationSlots = nullptr;
    if (isChoosingShortcut()) {
        m_connection->setTakenKeys({});
        return;
    }
    m_connection->setTakenKeys(m_state.takenKeys(context));
}

// The trigger the state machine watches for `key`: a modifier trigger whose
// key the keyboard serves with another trigger's key becomes that trigger,
// and its events are reported under the configured one again.
TriggerKey HotkeyMonitor::servingTrigger(const TriggerKey& key)
{
    if (!key.isModifierOnly())
        return key;
    const qint64 serving = GlobalKeyboard::servingKeyCode(key.keyCode());
    for (const TriggerKey& fixed : TriggerKey::allCases()) {
        if (fixed.isModifierOnly() && fixed.keyCode() == serving)
            return fixed;
    }
    return key;
}

bool HotkeyMonitor::start()
{
    const bool granted = m_dependencies.accessibilityGranted();
    const std::optional<bool> previousPermission = m_lastPermission;
    m_lastPermission = granted;
    if (!granted) {
        m_lastCheckedStatus = ConnectionStatus::permissionRequired;
        if (m_connection)
            retireConnection(true);
        clearBackOff();
        return false;
    }
    m_lastCheckedStatus = ConnectionStatus::unavailable;

    if (m_connection) {
        if (m_connection->isValid() && m_connection->isEnabled()) {
            m_connectionInterrupted = false;
            m_lastCheckedStatus = ConnectionStatus::connected;
            return true;
        }
        reportInterruptionOnce();
        if (m_connection->isValid()) {
            m_connection->enable();
            if (m_connection->isValid() && m_connection->isEnabled()) {
                m_connectionInterrupted = false;
                m_lastCheckedStatus = ConnectionStatus::connected;
                return true;
            }
        }
        m_connection->invalidate();
        m_connection.reset();
    }

    if (!previousPermission || *previousPermission != granted) {
        m_retryAfter = {};
        m_retryDelay = firstRetryDelay;
    }
    if (now() < m_retryAfter)
        return false;

    if (std::unique_ptr<KeyboardTap> connection = m_dependencies.makeConnection(*this)) {
        connection->enable();
        if (connection->isValid() && connection->isEnabled()) {
            m_connection = std::move(connection);
            m_connectionInterrupted = false;
            m_lastCheckedStatus = ConnectionStatus::connected;
            clearBackOff();
            QStringList names;
            for (const TriggerKey& key : std::as_const(m_triggerKeys))
                names.append(key.shortName());
            Log::info(QStringLiteral("Hotkey monitor started for ") + names.join(QStringLiteral(", ")));
            updateTakenKeys();
            return true;
        }
        connection->invalidate();
    }

    m_retryAfter = now() + m_retryDelay;
    m_retryDelay = std::min(m_retryDelay * 2, longestRetryDelay);
    if (!m_failureLogged) {
        Log::warn(QStringLiteral("Keyboard listener unavailable despite Accessibility trust; will retry quietly"));
        m_failureLogged = true;
    }
    return false;
}

bool HotkeyMonitor::reconnect()
{
    if (m_connection)
        retireConnection(true);
    m_retryAfter = {};
    m_retryDelay = firstRetryDelay;
    return start();
}

void HotkeyMonitor::stop()
{
    if (m_connection) {
        m_connection->invalidate();
        m_connection.reset();
    }
    m_connectionInterrupted = false;
    resetDelivery(false);
    clearBackOff();
}

bool HotkeyMonitor::handle(const KeyboardEvent& event)
{
    if (isTapDisabled(event.type)) {
        Log::warn(QStringLiteral("Event tap was disabled by the system (%1); re-enabling").arg(event.type));
        reportInterruptionOnce();
        if (m_connection) {
            m_connection->enable();
            if (m_connection->isValid() && m_connection->isEnabled()) {
                m_connectionInterrupted = false;
                return false;
            }
        }
        enqueueForGeneration([this] { start(); });
        return false;
    }
    if (event.synthetic)
        return false;
    if (isMouseOrScroll(event.type)) {
        cancelDeferredPaste();
        return false;
    }
    if (event.type == InputEvent::keyDown
        && !(event.keyCode == HotkeyState::pasteLastKeyCode
             && (event.flags & HotkeyState::modifierMask) == HotkeyState::userPasteModifiers))
        cancelDeferredPaste();
    if (isChoosingShortcut())
        return false;

    const Clock::Duration timestamp = event.timestamp.count() != 0 ? event.timestamp : now();
    const HotkeyState::Decision decision
        = m_state.process(event.type, event.keyCode, event.flags, event.isRepeat, m_context);

    const bool triggerEvent = std::any_of(decision.events.begin(), decision.events.end(),
                                          [](const HotkeyEvent& e) { return e.isTrigger(); });
    if (decision.consume && m_consumedTriggerObserver
        && (triggerEvent || (decision.events.isEmpty() && event.keyCode == HotkeyState::globeCompanionKeyCode)))
        m_consumedTriggerObserver(event);

    if ((event.keyCode == HotkeyState::globeCompanionKeyCode || event.keyCode == TriggerKey::fn.keyCode())
        && m_triggerKeys.contains(TriggerKey::fn)) {
        Log::shortcut([&] {
            QStringList events;
            for (const HotkeyEvent& e : decision.events)
                events.append(e.description());
            return QStringLiteral("Fn input: code=%1 type=%2 flag=%3 time=%4 events=[%5] consumed=%6")
                .arg(event.keyCode)
                .arg(event.type)
                .arg((event.flags & HotkeyState::fnFlag) ? u"true" : u"false")
                .arg(std::chrono::duration<double>(timestamp).count(), 0, 'f', 3)
                .arg(events.join(QStringLiteral(", ")))
                .arg(decision.consume ? u"true" : u"false");
        });
    }

    for (HotkeyEvent hotkeyEvent : decision.events) {
        if (hotkeyEvent.isTrigger() && m_servedTriggers.contains(hotkeyEvent.trigger())) {
            const TriggerKey configured = m_servedTriggers.value(hotkeyEvent.trigger());
            hotkeyEvent = hotkeyEvent.kind() == HotkeyEvent::Kind::triggerDown ? HotkeyEvent::triggerDown(configured)
                                                                               : HotkeyEvent::triggerUp(configured);
        }
        const bool consumed = decision.consume;
        enqueueForGeneration([this, hotkeyEvent, timestamp, consumed] { deliver(hotkeyEvent, timestamp, consumed); });
    }
    if (const std::optional<int> slot = decision.translationTarget) {
        enqueueForGeneration([this, slot] {
            if (m_translationTargetHandler)
                m_translationTargetHandler(*slot);
        });
    }
    updateTakenKeys();
    return decision.consume;
}

HotkeyMonitor::ConnectionStatus HotkeyMonitor::connectionStatus() const
{
    if (!m_dependencies.accessibilityGranted())
        return ConnectionStatus::permissionRequired;
    if (!m_connection || !m_connection->isValid())
        return ConnectionStatus::unavailable;
    return m_connection->isEnabled() ? ConnectionStatus::connected : ConnectionStatus::unavailable;
}

bool HotkeyMonitor::isRunning() const
{
    return m_dependencies.accessibilityGranted() && m_connection && m_connection->isValid()
        && m_connection->isEnabled();
}

QUuid HotkeyMonitor::beginChoosingShortcut()
{
    cancelDeferredPaste();
    ++m_generation;
    m_state.reset();
    m_choosingShortcut = QUuid::createUuid();
    updateTakenKeys();
    return m_choosingShortcut;
}

void HotkeyMonitor::endChoosingShortcut(const QUuid& token)
{
    if (m_choosingShortcut.isNull() || m_choosingShortcut != token)
        return;
    ++m_generation;
    m_state.reset();
    m_choosingShortcut = QUuid();
    updateTakenKeys();
}

void HotkeyMonitor::cancelDeferredPaste()
{
    if (!std::exchange(m_deferredPaste, false))
        return;
    if (m_deferredPasteCancellation)
        m_deferredPasteCancellation();
}

void HotkeyMonitor::resetDelivery(bool reportInterruption)
{
    cancelDeferredPaste();
    m_state.reset();
    ++m_generation;
    updateTakenKeys();
    if (reportInterruption) {
        const Clock::Duration timestamp = now();
        enqueueForGeneration([this, timestamp] { deliver(HotkeyEvent::monitorInterrupted(), timestamp, false); });
    }
}

void HotkeyMonitor::retireConnection(bool reportInterruption)
{
    if (m_connection) {
        m_connection->invalidate();
        m_connection.reset();
    }
    if (reportInterruption) {
        reportInterruptionOnce();
        return;
    }
    m_connectionInterrupted = false;
    resetDelivery(false);
}

// Only one interruption is reported per outage.
void HotkeyMonitor::reportInterruptionOnce()
{
    if (m_connectionInterrupted)
        return;
    m_connectionInterrupted = true;
    resetDelivery(true);
}

void HotkeyMonitor::clearBackOff()
{
    m_retryAfter = {};
    m_retryDelay = firstRetryDelay;
    m_failureLogged = false;
}

// Work for the current generation: dropped when the monitor is gone or has
// moved on (stopped, lost its tap, started or ended choosing a shortcut).
void HotkeyMonitor::enqueueForGeneration(Work work)
{
    const quint64 generation = m_generation;
    const LifetimeGuard::Watcher watcher = m_lifetime.watch();
    m_dependencies.enqueue([this, watcher, generation, work = std::move(work)] {
        if (!watcher.alive() || generation != m_generation)
            return;
        work();
    });
}

void HotkeyMonitor::deliver(const HotkeyEvent& event, Clock::Duration timestamp, bool consumed)
{
    if (!m_handler)
        return;
    m_eventTimestamp = timestamp;
    m_eventConsumed = consumed;
    const Handler handler = m_handler;
    handler(event);
    m_eventTimestamp.reset();
    m_eventConsumed = false;
}

Clock::Duration HotkeyMonitor::now() const
{
    return (m_dependencies.clock ? m_dependencies.clock : &LiveClock::shared())->uptime();
}
