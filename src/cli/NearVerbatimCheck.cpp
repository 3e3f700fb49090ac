// `--near-verbatim-check PAIRS.json`: runs the local rewrite checks over
// recorded transcript and rewrite pairs and prints one row per pair.
#include "cli/CleanupCLI.h"
#include "cli/StandardStreams.h"

#include "cleanup/rules/LocalCleanup.h"
#include "cleanup/verification/RewriteRepair.h"
#include "cleanup/verification/RewriteVerification.h"
#include "core/error/FileError.h"
#include "core/io/BoundedRead.h"
#include "core/io/JsonWriter.h"
#include "product/GuardStrictness.h"
#include "textrules/MeaningGuard.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace CleanupCLI {
namespace {

// Recorded pairs for a local check; far above any real set.
constexpr qint64 nearVerbatimFileLimit = 64 * 1024 * 1024;

QJsonArray stringArray(const QStringList& list)
{
    return QJsonArray::fromStringList(list);
}

QJsonObject checkedRow(qsizetype index, const QJsonObject& pair, const QString& raw, const QString& rewrite, bool& near,
                       bool& basicFailed, bool& stickyMissed)
{
    const auto basic = RewriteVerification::basicCheckFailure(raw, rewrite);
    const bool layout = RewriteVerification::requiresLayoutVerification(raw, rewrite);
    near = RewriteVerification::isNearVerbatim(raw, rewrite, {}, std::nullopt);
    const auto sticky = RewriteVerification::missingStickyWords(raw, rewrite);
    basicFailed = basic.has_value();
    stickyMissed = !sticky.isEmpty();

    QStringList labels;
    for (const auto& word : sticky)
        labels.append(word.label);
    QJsonObject row{{u"index"_s, qint64(index)},
                    {u"id"_s, pair.value(u"id"_s).isString() ? pair.value(u"id"_s).toString() : QString()},
                    {u"nearVerbatim"_s, near},
                    {u"basic"_s, basic.value_or(u"ok"_s)},
                    {u"layout"_s, layout},
                    {u"sticky"_s, stringArray(labels)}};

    std::optional<QStringList> problems;
    if (basic)
        problems = RewriteRepair::basicProblems(*basic, raw, rewrite, true);
    else if (!sticky.isEmpty())
        problems = RewriteRepair::stickyProblems(sticky);
    if (problems)
        row.insert(u"repairProblems"_s, stringArray(*problems));

    if (pair.value(u"verifierReply"_s).isString()) {
        const auto problem = RewriteRepair::verifierProblem(pair.value(u"verifierReply"_s).toString(), raw);
        row.insert(u"verifierProblem"_s, problem ? QJsonValue(*problem) : QJsonValue(QJsonValue::Null));
    }
    const QString light = pair.value(u"light"_s).toString();
    if (!light.isEmpty()) {
        if (const auto lightBasic = RewriteVerification::basicCheckFailure(raw, light)) {
            row.insert(u"lightGuard"_s, u"basic:"_s + *lightBasic);
        } else {
            const auto verdict = MeaningGuard::evaluate(raw, light, threshold(GuardStrictness::normal), {});
            row.insert(u"lightGuard"_s, verdict.accepted ? u"ok"_s : u"guard:"_s + verdict.reason);
        }
    }
    if (!raw.isEmpty())
        row.insert(u"localFallback"_s, LocalCleanup::fullRewriteFallback(raw, true, AppCategory::other, std::nullopt));
    return row;
}

}

bool runNearVerbatimCheck(const QString& input)
{
    QJsonParseError parseError{};
    QJsonDocument document;
    try {
        document = QJsonDocument::fromJson(BoundedRead::regularFile(input, nearVerbatimFileLimit), &parseError);
    } catch (const FileError& error) {
        StandardStreams::err(u"Could not read "_s + input + u": "_s + error.description());
        return false;
    }
    bool listOfObjects = parseError.error == QJsonParseError::NoError && document.isArray();
    const QJsonArray pairs = document.array();
    for (const QJsonValue& value : pairs)
        listOfObjects = listOfObjects && value.isObject();
    if (!listOfObjects) {
        // A failure is said on standard error, like every failing command.
        StandardStreams::err(input + u" must be a JSON list of {raw, rewrite}"_s);
        return false;
    }

    int near = 0, basicFailures = 0, stickyMisses = 0;
    for (qsizetype index = 0; index < pairs.size(); ++index) {
        const QJsonObject pair = pairs[index].toObject();
        const QJsonValue raw = pair.value(u"raw"_s);
        const QJsonValue rewrite
            = pair.value(u"rewrite"_s).isString() ? pair.value(u"rewrite"_s) : pair.value(u"proposed"_s);
        if (!raw.isString() || !rewrite.isString())
            continue;
        bool isNear = false, basicFailed = false, stickyMissed = false;
        const QJsonObject row
            = checkedRow(index, pair, raw.toString(), rewrite.toString(), isNear, basicFailed, stickyMissed);
        near += isNear;
        basicFailures += basicFailed;
        stickyMisses += stickyMissed;
        StandardStreams::writeOut(JsonWriter::write(row) + '\n');
    }
    StandardStreams::out((u"near-verbatim: %1 of %2; basic-check failures: %3; sticky-word misses: %4"_s)
                             .arg(near)
                             .arg(pairs.size())
                             .arg(basicFailures)
                             .arg(stickyMisses));
    return true;
}

}
