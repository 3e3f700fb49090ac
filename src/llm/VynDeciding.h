#pragma once
// How the cleanup pipeline sees the rewrite-check service: the live client
// in the product, scripted fakes in suites and benchmarks. An absent result
// always means no answer from the service (switched off, not English, or the
// request failed). Implementations are shared by the tasks cleaning the
// sections of one dictation, so they accept concurrent calls.
#include "llm/VynRewriteCheck.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

class VynDeciding {
public:
    virtual ~VynDeciding() = default;

    virtual QCoro::Task<std::optional<VynRewriteCheck::Verdict>> rewriteVerdict(QString original, QString rewrite,
                                                                                QStringList vocabulary)
        = 0;
    virtual QCoro::Task<std::optional<double>> needsEditProbability(QString transcript) = 0;
    // Opens the connection to the service ahead of use; returns at once.
    virtual void prewarm() = 0;
};
