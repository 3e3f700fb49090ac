#pragma once
// Asks the rewrite-check service whether a raw transcript needs any editing
// beyond punctuation and capitalisation, so a caller can keep its local
// cleanup for transcripts that are already clean.
#include "core/async/CancellationToken.h"
#include "core/time/Clock.h"
#include "llm/VynResponse.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

class VynClient;
struct VynQuestion;

namespace VynEditRouter {

inline const QString questionID = QStringLiteral("needs_edit");
// At or below this the transcript needs no editing.
inline constexpr double skipModelThreshold = 0.12;
const QMap<QString, VynQuestion>& questions();

QJsonObject state(const QString& transcript);

struct Estimate {
    double probability = 0;
    VynResponse response;
};

// Throws VynError; one request.
QCoro::Task<Estimate> probability(QString transcript, std::shared_ptr<VynClient> client,
                                  Clock::Duration timeout = std::chrono::milliseconds(1200), bool requireEnglish = true,
                                  CancellationToken token = {});
// Never throws; nothing without a client, for non-English text or on failure.
QCoro::Task<std::optional<double>> needsEdit(QString transcript, std::shared_ptr<VynClient> client,
                                             Clock::Duration timeout = std::chrono::milliseconds(1200),
                                             CancellationToken token = {});
QCoro::Task<std::optional<double>> needsEdit(QString transcript);

}
