#pragma once
// What one section of a sectioned cleanup became and why: the tier its text
// came from, the reason, and the timings and texts of the race behind it.
// The command-line tools and suites write `dictionary()` into their JSON
// reports.
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace LongTextProcessing {
struct SectionReport {
    int index = 0; // counted from 1
    QString tier;
    QString reason;
    std::optional<QString> proposed;
    std::optional<QString> lightText;
    std::optional<QString> verifierReply;
    std::optional<qint64> rewriteMs;
    std::optional<qint64> verifierMs;
    std::optional<qint64> lightMs;
    std::optional<QString> lightStatus;
    std::optional<QString> lightReason;
    std::optional<QString> decision;
    std::optional<qint64> vynMs;
    std::optional<QString> vynCheck;
    std::optional<qint64> routerMs;
    std::optional<double> routerProbability;
    QStringList hedges;
    std::optional<QString> repairStatus;
    std::optional<QString> repairReason;
    std::optional<QString> repairTrigger;
    std::optional<QStringList> repairProblems;
    std::optional<QString> repaired;
    std::optional<qint64> repairMs;
    std::optional<qint64> repairVerifierMs;
    std::optional<QString> repairVerifierReply;
    std::optional<QString> layoutHint;
    std::optional<QString> layoutRoute;

    // "section", "tier" and "reason", then each field that has a value
    // ("hedges" only when not empty, "repairProblems" whenever present).
    QVariantMap dictionary() const;
    bool operator==(const SectionReport&) const = default;
};
}
