#pragma once
// The application's only system-wide keyboard listener. It runs every key,
// modifier, mouse-down and scroll event of the session through the trigger
// key state machine, takes from the focused application the events that
// belong to dictation, and hands the resulting HotkeyEvents one by one to
// its handler on the main queue, each with the event's uptime stamp. It
// keeps its tap alive (a lost tap is reported once as monitorInterrupted and
// re-created with a back-off of 2, 4, 8, 16 and then 30 seconds), lets the
// application's own synthetic keystrokes pass, and pauses triggering while
// the user records a new shortcut. Lives on the main thread.
#include "core/shared/LifetimeGuard.h"
#include "core/time/Clock.h"
#include "platform/KeyboardEvent.h"
#include "platform/KeyboardTap.h"
#include "product/TriggerKey.h"
#include "trigger/HotkeyEvent.h"
#include "trigger/HotkeyState.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

class HotkeyMonitor final : public QObject {
    Q_OBJECT
public:
    enum class ConnectionStatus { permissionRequired, unavailable, connected };

    // Marks keystrokes the application posts itself.
    static constexpr qint64 syntheticMarker = 0x56524C4E; // "VRLN"

    using Handler = std::function<bool(const HotkeyEvent&)>;
    using Work = std::function<void()>;

    // What the monitor reaches outside; every member has a live default.
    struct Dependencies {
        // May the key stream be tapped (the X11 keyboard needs no grant).
        std::function<bool()> accessibilityGranted;
        // Uptime for the retry schedule; LiveClock when null.
        Clock* clock = nullptr;
        // Where deliveries and recoveries run: the main queue.
        std::function<void(Work)> enqueue;
        // Opens a tap that calls the monitor's handle(); the session's keyboard by default.
        std::function<std::unique_ptr<KeyboardTap>(HotkeyMonitor&)> makeConnection;

        static Dependencies live();
    };

    explicit HotkeyMonitor(Dependencies dependencies = Dependencies::live(), QObject* parent = nullptr);
    ~HotkeyMonitor() override;

    // Configuration, set by the application delegate.
    QList<TriggerKey> triggerKeys() const { return m_triggerKeys; }
    void setTriggerKeys(const QList<TriggerKey>& keys);
    bool interceptTrigger() const { return m_interceptTrigger; }
    void setInterceptTrigger(bool intercept);
    void setHandler(Handler handler);

    // Set by the dictation controller.
    bool wantsKeyDowns() const { return m_wantsKeyDowns; }
    void setWantsKeyDowns(bool wants);
    void setPasteLastAvailable(std::function<bool()> available);
    void setTranslationSlots(std::function<int()> slotCount);
    void setTranslationTargetHandler(std::function<void(int)> handler);
    // Asked for each user paste chord: true holds it back (the clipboard is
    // not yet the user's again) and takes it; the caller replays it later.
    void setUserPasteDeferral(std::function<bool()> deferral);
    // Told when a held-back paste is dropped: a click, a scroll or another
    // key shows the moment has passed, as do the system events below.
    void setDeferredPasteCancellation(std::function<void()> cancellation);
    // Told when a physical key event was taken as a trigger, so typing
    // watchers do not count it as the user's typing.
    void setConsumedTriggerObserver(std::function<void(const KeyboardEvent&)> observer);

    // Checks permission and brings the tap up; true when connected.
    bool start();
    // Drops the tap, clears the back-off and starts again.
    bool reconnect();
    // Drops the tap and every pending delivery.
    void stop();
    // The tap's work for one event; true takes it from the focused application.
    bool handle(const KeyboardEvent& event);

    ConnectionStatus connectionStatus() const;
    bool isRunning() const;
    ConnectionStatus lastCheckedConnectionStatus() const { return m_lastCheckedStatus; }

    QUuid beginChoosingShortcut();
    void endChoosingShortcut(const QUuid& token);
    bool isChoosingShortcut() const { return !m_choosingShortcut.isNull(); }
    // Forgets a held-back user paste (sleep and similar system events).
    void cancelDeferredPaste();

    // Readable by the handler while it runs: the uptime of the event being
    // delivered, and whether it was taken.
    std::optional<Clock::Duration> eventTimestamp() const { return m_eventTimestamp; }
    bool eventConsumed() const { return m_eventConsumed; }

private:
    void resetDelivery(bool reportInterruption);
    void retireConnection(bool reportInterruption);
    void reportInterruptionOnce();
    bool adopt(std::unique_ptr<KeyboardTap> connection);
    void clearBackOff();
    void enqueueForGeneration(Work work);
    void deliver(const HotkeyEvent& event, Clock::Duration timestamp, bool consumed);
    static TriggerKey servingTrigger(const TriggerKey& key);
    void updateContext();
    void updateTakenKeys();
    Clock::Duration now() const;

    Dependencies m_dependencies;
    QList<TriggerKey> m_triggerKeys{TriggerKey::controlOptionSpace};
    bool m_interceptTrigger = true;
    Handler m_handler;
    bool m_wantsKeyDowns = false;
    std::function<bool()> m_pasteLastAvailable;
    std::function<int()> m_translationSlots;
    std::function<void(int)> m_translationTargetHandler;
    std::function<bool()> m_userPasteDeferral;
    std::function<void()> m_deferredPasteCancellation;
    std::function<void(const KeyboardEvent&)> m_consumedTriggerObserver;

    std::unique_ptr<KeyboardTap> m_connection;
    std::optional<bool> m_lastPermission;
    Clock::Duration m_retryAfter{};
    Clock::Duration m_retryDelay = std::chrono::seconds(2);
    bool m_failureLogged = false;
    bool m_connectionInterrupted = false;
    HotkeyState m_state;
    HotkeyState::Context m_context;
    QHash<TriggerKey, TriggerKey> m_servedTriggers; // watched trigger -> configured trigger it serves
    bool m_deferredPaste = false;
    quint64 m_generation = 0;
    QUuid m_choosingShortcut;
    ConnectionStatus m_lastCheckedStatus = ConnectionStatus::unavailable;
    std::optional<Clock::Duration> m_eventTimestamp;
    bool m_eventConsumed = false;
    LifetimeGuard m_lifetime;
};
