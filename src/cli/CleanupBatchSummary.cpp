#include "cli/CleanupBatchSummary.h"

#include "cli/CleanupBatch.h"

#include <QJsonArray>
#include <QMap>
#include <cmath>
#include <optional>

namespace CleanupCLI {

namespace {

using Counts = QMap<QString, int>;

QJsonObject toObject(const Counts& counts)
{
    QJsonObject object;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

bool isTrue(const QJsonObject& record, const char* key)
{
    const QJsonValue value = record.value(QLatin1String(key));
    return value.isBool() && value.toBool();
}

std::optional<qint64> integer(const QJsonObject& record, const char* key)
{
    const QJsonValue value = record.value(QLatin1String(key));
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return qint64(value.toDouble());
}

QList<QJsonObject> sectionsOf(const QJsonObject& record)
{
    QList<QJsonObject> sections;
    for (const QJsonValue& section : record.value(QLatin1String("sections")).toArray()) {
        if (section.isObject())
            sections.append(section.toObject());
    }
    return sections;
}

void countText(Counts& counts, const QJsonValue& value)
{
    if (value.isString())
        ++counts[value.toString()];
}

}

QJsonObject batchSummary(const QList<QJsonObject>& records, const BatchFacts& facts)
{
    int fastPath = 0, identical = 0, errors = 0, hedgedItems = 0, routerAnswers = 0, layoutRoutes = 0, vynExcluded = 0;
    Counts itemTiers, sectionTiers, decisionSources, vynChecks, hedges, repairs;
    QList<qint64> allMs, modelPathMs, earlyMs;
    for (const QJsonObject& record : records) {
        const bool onFastPath = isTrue(record, "fastPath");
        fastPath += onFastPath;
        identical += isTrue(record, "identicalToRaw");
        const QJsonValue error = record.value(QLatin1String("error"));
        errors += !error.isUndefined() && !error.isNull();
        const QJsonValue itemTier = record.value(QLatin1String("itemTier"));
        ++itemTiers[itemTier.isString() ? itemTier.toString() : QStringLiteral("?")];
        for (const QJsonValue& tier : record.value(QLatin1String("tiers")).toArray())
            countText(sectionTiers, tier);
        if (const auto ms = integer(record, "totalMs")) {
            allMs.append(*ms);
            if (record.value(QLatin1String("fastPath")).isBool() && !onFastPath)
                modelPathMs.append(*ms);
        }
        if (const auto ms = integer(record, "earlyReleaseMs"))
            earlyMs.append(*ms);
        for (const QJsonObject& section : sectionsOf(record)) {
            countText(decisionSources, section.value(QLatin1String("decision")));
            countText(vynChecks, section.value(QLatin1String("vynCheck")));
            for (const QJsonValue& hedge : section.value(QLatin1String("hedges")).toArray())
                countText(hedges, hedge);
            routerAnswers += section.contains(QLatin1String("routerProbability"));
            countText(repairs, section.value(QLatin1String("repairStatus")));
        }
        hedgedItems += !record.value(QLatin1String("hedges")).toArray().isEmpty();
        layoutRoutes += record.value(QLatin1String("layoutRoute")).isString();
        vynExcluded += isTrue(record, "vynExcluded");
    }
    QJsonObject summary{
        {QStringLiteral("items"), int(records.size())},
        {QStringLiteral("mode"), rawValue(facts.mode)},
        {QStringLiteral("model"), facts.model},
        {QStringLiteral("fastPath"), fastPath},
        {QStringLiteral("itemTiers"), toObject(itemTiers)},
        {QStringLiteral("sectionTiers"), toObject(sectionTiers)},
        {QStringLiteral("identicalToRaw"), identical},
        {QStringLiteral("errors"), errors},
        {QStringLiteral("medianMs"), percentile(allMs, 0.5)},
        {QStringLiteral("p90Ms"), percentile(allMs, 0.9)},
        {QStringLiteral("modelPathMedianMs"), percentile(modelPathMs, 0.5)},
        {QStringLiteral("modelPathP90Ms"), percentile(modelPathMs, 0.9)},
        {QStringLiteral("wallSeconds"), facts.wallSeconds},
        {QStringLiteral("vyn"), facts.vyn},
        {QStringLiteral("hedging"), facts.hedging},
        {QStringLiteral("decisionSources"), toObject(decisionSources)},
        {QStringLiteral("vynChecks"), toObject(vynChecks)},
        {QStringLiteral("hedges"), toObject(hedges)},
        {QStringLiteral("hedgedItems"), hedgedItems},
        {QStringLiteral("routerAnswers"), routerAnswers},
        {QStringLiteral("repair"), facts.repair},
        {QStringLiteral("repairs"), toObject(repairs)},
        {QStringLiteral("layoutHint"), facts.layoutHint},
        {QStringLiteral("layoutRoutes"), layoutRoutes},
        {QStringLiteral("vynExcluded"), vynExcluded},
    };
    if (facts.simulateEarly) {
        summary.insert(QStringLiteral("earlyUsed"), int(earlyMs.size()));
        summary.insert(QStringLiteral("earlyReleaseMedianMs"), percentile(earlyMs, 0.5));
        summary.insert(QStringLiteral("earlyReleaseP90Ms"), percentile(earlyMs, 0.9));
    }
    return summary;
}

}
