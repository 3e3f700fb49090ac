#pragma once
// The notice on the overlay bar that tells the user which terms correction
// learning added to the dictionary, with Undo, and the short notice that a
// corrected term was already there. A notice never interrupts a dictation:
// it shows only while the controller and the bar are idle; a notice of
// automatically added terms may wait up to a minute for that moment. Main
// thread only; the controller is reached through `Host`.
#include "core/shared/LifetimeGuard.h"
#include "core/time/Clock.h"
#include "core/time/TimerHandle.h"

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <optional>

class OverlayModel;

class LearnedNotices {
public:
    static constexpr std::chrono::seconds shownFor{4};
    static constexpr std::chrono::seconds pendingLimit{60};
    static constexpr std::chrono::milliseconds alreadyInDictionaryDuration{2500};
    static constexpr double height = 56;

    struct Host {
        // The controller's phase is idle.
        std::function<bool()> phaseIdle;
        // Shows (true) or hides (false) the overlay panel; does nothing in
        // headless runs.
        std::function<void(bool)> presentPanel;
        std::function<bool()> showIdleHandle;
        // The screen area the notice is placed in; absent skips the placement check.
        std::function<std::optional<QRectF>()> screen;
        // Withdraws one learned term (Undo); null while learning is not set up.
        std::function<void(const QUuid&)> removeTerm;
    };

    LearnedNotices(OverlayModel& overlay, Clock& clock, Host host);

    void show(const QStringList& terms, const QList<QUuid>& ids, std::optional<QRectF> caret, bool holdWhileBusy);
    // When the bar became free: shows a held notice no older than a minute.
    void showPending();
    void showAlreadyInDictionary(const QStringList& terms);
    void hide();
    // Removes every term the notice on screen announced, then hides it.
    void undo();

    std::optional<QUuid> showing() const;
    QList<QUuid> showingIDs() const;
    bool hasPending() const { return m_pending.has_value(); }

    static QString text(const QStringList& terms);
    static QString alreadyInDictionaryText(const QStringList& terms);

private:
    struct Held {
        QStringList terms;
        QList<QUuid> ids;
        QDateTime at;
    };

    bool barFree() const;
    void returnToIdle();

    OverlayModel& m_overlay;
    Clock& m_clock;
    Host m_host;
    TimerHandle m_hideWork;
    TimerHandle m_alreadyWork;
    std::optional<QUuid> m_id;
    QList<QUuid> m_ids;
    std::optional<Held> m_pending;
    LifetimeGuard m_lifetime;
};
