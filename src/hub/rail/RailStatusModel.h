#pragma once
// What the rail's status card says: the title, the line under it, the dot,
// the one fix that applies and the restart button. English texts, shown
// through L10n::show. A busy phase always wins over readiness.
#include "controller/DictationController.h"
#include "hub/window/UpdaterSnapshot.h"
#include "onboarding/DictationReadiness.h"

#include <QString>
#include <QStringList>
#include <optional>

struct RailStatusModel {
    enum class Dot { ok, warn };
    enum class Fix { onboarding, connection };

    QString title;
    QStringList subParts;
    std::optional<int> subLineLimit;
    Dot dot = Dot::ok;
    bool pulses = false;
    std::optional<Fix> fix;
    bool showsRestart = false;
    bool restartEnabled = false;
    QString restartHelp;

    bool operator==(const RailStatusModel&) const = default;

    static RailStatusModel make(DictationController::Phase phase, DictationReadiness readiness,
                                int finishingInBackground, const QString& triggerShortName,
                                const QString& installedVersion, const UpdaterSnapshot& updater);
    // The parts translated and joined with " · "; none without parts.
    std::optional<QString> subLine() const;
    static bool gearBadge(bool updateReady, bool connectionConfigured, bool installedCopiesNeedAttention);
};
