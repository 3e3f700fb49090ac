#pragma once
// How the cleanup pipeline sees the rewrite-check service: the live client
// in the product, scripted fakes in suites and benchmarks. An absent result
// always means no answer from the service (switched off, not English, or the
// request failed). Implementations are shared by the tasks cleaning the
// sections of one dictation, so they accept concurrent calls. A cancelled
// token ends a call promptly with no answer, so a race that no longer needs
// the service does not wait for its deadline.
#include "core/async/CancellationToken.h"
#include "llm/VynRewriteCheck.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

class VynDeciding {
public:
    virtual ~VynDeciding() = default;

    virtual QCoro::Task<std::optional<VynRewriteCheck::Verdict>>
    rewriteVerdict(QString original, QString rewrite, QStringList vocabulary, CancellationToken token = {}) = 0;
    virtual QCoro::Task<std::optional<double>> needsEditProbability(QString transcript, CancellationToken token = {})
        = 0;
    // Opens the connection to the service ahead of use; returns at once.
    virtual void prewarm() = 0;
};
