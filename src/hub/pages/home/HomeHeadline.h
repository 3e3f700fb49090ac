#pragma once
// The home page's big title and the line under it: the phase decides first,
// the readiness only while idle. English texts, shown through L10n::show.
#include "controller/DictationController.h"
#include "onboarding/DictationReadiness.h"

#include <QString>

struct HomeHeadline {
    struct Title {
        // Set: "Press", a key cap with this name, "and speak."; else `text`.
        std::optional<QString> pressAndSpeakKey;
        QString text;
        bool operator==(const Title&) const = default;
    };
    Title title;
    QString sub;
    bool operator==(const HomeHeadline&) const = default;

    static inline const QString ready = QStringLiteral("Press again to finish · Esc cancels");
    static inline const QString press = QStringLiteral("Press");
    static inline const QString andSpeak = QStringLiteral("and speak.");

    static HomeHeadline make(DictationController::Phase phase, DictationReadiness readiness, bool translating,
                             bool recovering, const QString& triggerShortName);
    static QString readinessTitle(DictationReadiness readiness);
    // The overlay's detail names a recovery ("Recovering recording").
    static bool recovering(const QString& statusDetail);
};
