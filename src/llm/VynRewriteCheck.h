#pragma once
// Asks the rewrite-check service seven yes/no questions about a transcript
// and a model's rewrite of it, and turns the probabilities into accept,
// reject or no opinion. Text that fails the English gate is never sent.
#include "core/EnumTable.h"
#include "core/async/CancellationToken.h"
#include "core/time/Clock.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>

class VynClient;
struct VynQuestion;

namespace VynRewriteCheck {

enum class Decision { accept, reject, uncertain };
QString rawValue(Decision decision);

struct Thresholds {
    double acceptSameMeaning = 0.82;
    double acceptMaxViolation = 0.35;
    double rejectSameMeaning = 0.30;
    double rejectViolation = 0.70;

    bool operator==(const Thresholds&) const = default;
};

struct Verdict {
    Decision decision = Decision::uncertain;
    QMap<QString, double> probabilities; // only the seven ids that got a usable answer
    QStringList unanswered;
    QString model;
    qint64 latencyMs = 0;
    std::optional<qint64> inputTokens;

    std::optional<double> sameMeaning() const;
    // The highest violation; on a tie the one earlier in violationIDs().
    std::optional<std::pair<QString, double>> strongestViolation() const;

    bool operator==(const Verdict&) const = default;
};

inline const QString sameMeaningID = QStringLiteral("same_meaning");
const QStringList& violationIDs();
const QMap<QString, VynQuestion>& questions();

Decision decide(const QMap<QString, double>& probabilities, const Thresholds& thresholds = {});
QJsonObject state(const QString& original, const QString& rewrite, const QStringList& vocabulary);
// The entries (untrimmed, in input order) whose trimmed text occurs in
// either text, compared without case; blank entries never.
QStringList relevantVocabulary(const QStringList& vocabulary, const QString& original, const QString& rewrite);
// "%.2f"
QString format(double probability);

// Throws VynError; one request.
QCoro::Task<Verdict> check(QString original, QString rewrite, QStringList vocabulary, std::shared_ptr<VynClient> client,
                           Thresholds thresholds = {}, Clock::Duration timeout = std::chrono::milliseconds(1200),
                           bool requireEnglish = true, CancellationToken token = {});
// Never throws: no client, non-English text and every failure give nothing.
// Without a client argument the one of the current settings is used.
QCoro::Task<std::optional<Verdict>> assess(QString original, QString rewrite, QStringList vocabulary,
                                           std::shared_ptr<VynClient> client, Thresholds thresholds = {},
                                           Clock::Duration timeout = std::chrono::milliseconds(1200),
                                           CancellationToken token = {});
QCoro::Task<std::optional<Verdict>> assess(QString original, QString rewrite, QStringList vocabulary = {});

}

struct VynRewriteCheckDecisionRow {
    VynRewriteCheck::Decision value;
    QStringView raw;
};

template <>
struct EnumTable<VynRewriteCheck::Decision> {
    static constexpr std::array<VynRewriteCheckDecisionRow, 3> rows{{
        {VynRewriteCheck::Decision::accept, u"accept"},
        {VynRewriteCheck::Decision::reject, u"reject"},
        {VynRewriteCheck::Decision::uncertain, u"uncertain"},
    }};
};
static_assert(enumRowsInDeclarationOrder<VynRewriteCheck::Decision>());
