#include "cli/CleanupEvidence.h"

#include "core/io/AtomicFile.h"
#include "core/time/Durations.h"
#include "textrules/CharacterBoundaries.h"

#include <QJsonValue>
#include <algorithm>
#include <cmath>

namespace CleanupCLI {

namespace {

qsizetype characters(const QString& text)
{
    const CharacterBoundaries boundaries(text);
    return boundaries.simple() ? text.size() : qsizetype(boundaries.starts().size()) - 1;
}

QJsonValue optionalText(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

}

QJsonObject CleanupEvidence::toJson() const
{
    const QString output = outputText.value_or(inputText);
    // Without a result: every section fell back when there was no outcome at all.
    const int fallbacks = fallbackCount.value_or(outputText ? 0 : int(chunkCharacters.size()));
    const int guardFallbacks = guardFallbackCount.value_or(0);
    QJsonArray chunkSizes;
    for (qsizetype size : chunkCharacters)
        chunkSizes.append(qint64(size));
    return {
        {QStringLiteral("success"), success()},
        {QStringLiteral("source"), QStringLiteral("text_file")},
        {QStringLiteral("inputFile"), optionalText(inputFile)},
        {QStringLiteral("model"), model},
        {QStringLiteral("elapsedSeconds"), elapsedSeconds},
        {QStringLiteral("inputText"), inputText},
        {QStringLiteral("outputText"), output},
        {QStringLiteral("inputCharacters"), qint64(characters(inputText))},
        {QStringLiteral("outputCharacters"), qint64(characters(output))},
        {QStringLiteral("chunkCount"), qint64(chunkCharacters.size())},
        {QStringLiteral("chunkInputCharacters"), chunkSizes},
        {QStringLiteral("fallbackCount"), fallbacks},
        {QStringLiteral("fullyCleaned"), fallbacks == 0 && success()},
        {QStringLiteral("guardFallbackCount"), guardFallbacks},
        {QStringLiteral("providerFallbackCount"), fallbacks - guardFallbacks},
        {QStringLiteral("requiresRecovery"), error.has_value()},
        {QStringLiteral("rewriteStyle"), rewriteStyle},
        {QStringLiteral("fastPath"), fastPath},
        {QStringLiteral("note"), note},
        {QStringLiteral("vyn"), vyn},
        {QStringLiteral("hedging"), hedging},
        {QStringLiteral("sections"), sections},
        {QStringLiteral("sectionChecks"), sectionChecks},
        {QStringLiteral("error"), optionalText(error)},
    };
}

Clock::Duration cleanupDeadline(qsizetype chunkCount, Clock::Duration modelTimeout, bool rewrite)
{
    using std::chrono::seconds;
    const Clock::Duration perCall = std::max<Clock::Duration>(seconds(15), modelTimeout);
    const Clock::Duration perChunk = Durations::plus(Durations::times(perCall, rewrite ? 2 : 1), seconds(5));
    const Clock::Duration total = std::max<Clock::Duration>(
        seconds(60), Durations::plus(Durations::times(perChunk, double(chunkCount)), seconds(30)));
    // Whole seconds, rounded up; saturated, since a day-long time-out times a
    // huge batch would not fit once rounded.
    return Durations::saturatingCast<Clock::Duration>(std::chrono::ceil<seconds>(total));
}

void writeEvidence(const QString& path, const QByteArray& json)
{
    AtomicFile::write(path, json, 0644);
}

}
