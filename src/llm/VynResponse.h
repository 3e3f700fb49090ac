#pragma once
// One decoded reply of the rewrite-check service.
#include "llm/VynAnswer.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

struct VynResponse {
    QString model; // at most 40 characters; "unknown-model" when unnamed
    QMap<QString, VynAnswer> answers; // by question id: the usable answers
    QStringList unanswered; // ids asked without a usable answer, ascending
    std::optional<qint64> inputTokens;
    qint64 latencyMs = 0; // set by the client; 0 as read from the body

    std::optional<double> noul(const QString& id) const
    {
        const auto found = answers.constFind(id);
        return found == answers.constEnd() ? std::nullopt : found->noulValue();
    }

    bool operator==(const VynResponse&) const = default;
};
