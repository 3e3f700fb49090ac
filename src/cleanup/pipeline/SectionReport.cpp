#include "cleanup/pipeline/SectionReport.h"

namespace LongTextProcessing {

namespace {
template <typename T>
void put(QVariantMap& map, const QString& key, const std::optional<T>& value)
{
    if (value)
        map.insert(key, QVariant::fromValue(*value));
}
}

QVariantMap SectionReport::dictionary() const
{
    QVariantMap map;
    map.insert(QStringLiteral("section"), index);
    map.insert(QStringLiteral("tier"), tier);
    map.insert(QStringLiteral("reason"), reason);
    put(map, QStringLiteral("proposed"), proposed);
    put(map, QStringLiteral("light"), lightText);
    put(map, QStringLiteral("verifierReply"), verifierReply);
    put(map, QStringLiteral("rewriteMs"), rewriteMs);
    put(map, QStringLiteral("verifierMs"), verifierMs);
    put(map, QStringLiteral("lightMs"), lightMs);
    put(map, QStringLiteral("lightStatus"), lightStatus);
    put(map, QStringLiteral("lightReason"), lightReason);
    put(map, QStringLiteral("decision"), decision);
    put(map, QStringLiteral("vynMs"), vynMs);
    put(map, QStringLiteral("vynCheck"), vynCheck);
    put(map, QStringLiteral("routerMs"), routerMs);
    put(map, QStringLiteral("routerProbability"), routerProbability);
    if (!hedges.isEmpty())
        map.insert(QStringLiteral("hedges"), hedges);
    put(map, QStringLiteral("repairStatus"), repairStatus);
    put(map, QStringLiteral("repairReason"), repairReason);
    put(map, QStringLiteral("repairTrigger"), repairTrigger);
    put(map, QStringLiteral("repairProblems"), repairProblems);
    put(map, QStringLiteral("repaired"), repaired);
    put(map, QStringLiteral("repairMs"), repairMs);
    put(map, QStringLiteral("repairVerifierMs"), repairVerifierMs);
    put(map, QStringLiteral("repairVerifierReply"), repairVerifierReply);
    put(map, QStringLiteral("layoutHint"), layoutHint);
    put(map, QStringLiteral("layoutRoute"), layoutRoute);
    return map;
}

}
