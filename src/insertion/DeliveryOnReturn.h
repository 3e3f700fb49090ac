#pragma once
// A text withheld because the user switched away waits here for up to 20 s
// and is typed when the user returns to its application. Copying, dismissing,
// a new dictation, a clipboard change of somebody else, typing in the target
// application, the deadline or a hard failure drop it. Main thread only; all
// platform access is injected.
#include "core/EnumTable.h"

#include <QString>
#include <chrono>
#include <functional>
#include <optional>

#include "core/shared/LifetimeGuard.h"

class DeliveryOnReturn {
public:
    enum class DisarmReason { copied, dismissed, newDictation, clipboardChanged, typing, deadline, failed, superseded };

    struct AttemptResult {
        enum class Kind { delivered, notReady, otherAppFrontmost, failed };
        Kind kind = Kind::failed;
        QString text; // for `delivered`: the text as inserted

        static AttemptResult delivered(QString t) { return {Kind::delivered, std::move(t)}; }
        static AttemptResult notReady() { return {Kind::notReady, {}}; }
        static AttemptResult otherAppFrontmost() { return {Kind::otherAppFrontmost, {}}; }
        static AttemptResult failed() { return {Kind::failed, {}}; }
        friend bool operator==(const AttemptResult&, const AttemptResult&) = default;
    };

    using Seconds = std::chrono::duration<double>;

    struct Pending {
        QString text;
        qint32 originalPID = 0;
        Seconds armedAt{};
        Seconds deadline{};
        qint64 clipboardChangeCount = 0;
        int returnGeneration = 0;
        bool returned = false;
        Seconds nextFollowUp{std::numeric_limits<double>::infinity()};
    };

    static constexpr Seconds window{20.0};
    static constexpr Seconds attemptDelays[] = {Seconds(0.3), Seconds(0.6), Seconds(1.0)};
    static constexpr Seconds followUpInterval{0.5};
    static constexpr double followUpCostFactor = 3.0;

    static QString rawValue(DisarmReason reason);

    std::optional<Pending> pending;
    int attemptCount = 0;
    std::function<Seconds()> now;
    std::function<void(Seconds, std::function<void()>)> schedule;
    std::function<std::optional<qint32>()> frontmostPID;
    std::function<qint64()> clipboardChangeCount;
    std::function<bool(qint64)> isOwnClipboardChange;
    std::function<AttemptResult(const QString&)> attempt = [](const QString&) { return AttemptResult::failed(); };
    std::function<void(DisarmReason, const QString&)> onDisarm = [](DisarmReason, const QString&) {};
    std::function<void(const QString&, qint64)> onDelivered = [](const QString&, qint64) {};
    std::function<void()> onWaitingForField = [] {};

    // Defaults over the live clock, main queue, workspace and clipboard.
    DeliveryOnReturn();

    bool isArmed() const { return pending.has_value(); }
    void arm(const QString& text, qint32 originalPID);
    bool disarm(DisarmReason reason);
    void applicationActivated(qint32 pid);
    bool tick();
    void keyPressed();

private:
    bool stillArmed();
    std::optional<AttemptResult> performAttempt();
    void drop(DisarmReason reason);
    void scheduledAttempt(int generation, bool last);

    LifetimeGuard m_lifetime;
};

struct DeliveryOnReturnDisarmReasonRow {
    DeliveryOnReturn::DisarmReason value;
    QStringView raw;
};

template <>
struct EnumTable<DeliveryOnReturn::DisarmReason> {
    static constexpr std::array<DeliveryOnReturnDisarmReasonRow, 8> rows{{
        {DeliveryOnReturn::DisarmReason::copied, u"copied"},
        {DeliveryOnReturn::DisarmReason::dismissed, u"dismissed"},
        {DeliveryOnReturn::DisarmReason::newDictation, u"newDictation"},
        {DeliveryOnReturn::DisarmReason::clipboardChanged, u"clipboardChanged"},
        {DeliveryOnReturn::DisarmReason::typing, u"typing"},
        {DeliveryOnReturn::DisarmReason::deadline, u"deadline"},
        {DeliveryOnReturn::DisarmReason::failed, u"failed"},
        {DeliveryOnReturn::DisarmReason::superseded, u"superseded"},
    }};
};
static_assert(enumRowsInDeclarationOrder<DeliveryOnReturn::DisarmReason>());
