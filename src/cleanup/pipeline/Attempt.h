#pragma once
// One model attempt at a section (the rewrite, the light attempt of a race):
// a plain value filled by the request, the checks, the verification and the
// repair in turn.
#include "cleanup/pipeline/AttemptRepair.h"
#include "cleanup/pipeline/AttemptStatus.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace LongTextProcessing {
struct Attempt {
    Status status = Status::notRun;
    std::optional<QString> text;
    QString reason;
    std::optional<QString> error;
    std::optional<qint64> callMs;
    std::optional<qint64> verifierMs;
    std::optional<QString> verifierReply;
    std::optional<QString> hedge;
    std::optional<QString> verifierHedge;
    // "gpt", "vyn-accept" or "vyn-reject".
    std::optional<QString> decision;
    std::optional<qint64> vynMs;
    std::optional<QString> vynCheck;
    std::optional<QStringList> problems;
    // The rejection came from local checks no verifier has seen.
    bool unverified = false;
    std::optional<Repair> repair;

    // What would be typed: a repair's text once the repair stood, else the
    // candidate itself.
    std::optional<QString> typedText() const
    {
        if (repair && (repair->status == QStringLiteral("accepted") || repair->status == QStringLiteral("local")))
            return repair->text;
        return text;
    }

    // Which copy answered each hedged request: "call:", "verify:",
    // "repair:" and "repair-verify:" entries in that order.
    QStringList hedges() const
    {
        QStringList labels;
        if (hedge)
            labels.append(QStringLiteral("call:") + *hedge);
        if (verifierHedge)
            labels.append(QStringLiteral("verify:") + *verifierHedge);
        if (repair) {
            if (repair->hedge)
                labels.append(QStringLiteral("repair:") + *repair->hedge);
            if (repair->verifierHedge)
                labels.append(QStringLiteral("repair-verify:") + *repair->verifierHedge);
        }
        return labels;
    }
    bool operator==(const Attempt&) const = default;
};
}
