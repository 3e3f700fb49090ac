#pragma once
// The record of the one repair of a rejected rewrite. It starts as
// "cancelled", so a repair cut short reports that without further work.
#include <QString>
#include <QStringList>
#include <optional>

namespace LongTextProcessing {
struct Repair {
    QString status = QStringLiteral("cancelled");
    std::optional<QString> reason;
    QString trigger; // the rejection reason that asked for the repair
    QStringList problems;
    std::optional<QString> text;
    std::optional<qint64> callMs;
    std::optional<qint64> verifierMs;
    std::optional<QString> verifierReply;
    std::optional<QString> hedge;
    std::optional<QString> verifierHedge;

    static Repair started(const QString& trigger, const QStringList& problems)
    {
        Repair repair;
        repair.trigger = trigger;
        repair.problems = problems;
        return repair;
    }
    bool operator==(const Repair&) const = default;
};
}
