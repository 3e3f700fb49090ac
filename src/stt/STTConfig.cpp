#include "stt/STTConfig.h"

RecordingArchive::Configuration STTConfig::archived(std::optional<QString> connectionMode) const
{
    return {languages, prompt, keywords, rawValue(delay), rawValue(chineseVariant), std::move(connectionMode)};
}

STTConfig STTConfig::fromArchived(const RecordingArchive::Configuration& stored)
{
    return {stored.languages, stored.prompt, stored.keywords, fromRaw<LiveDelay>(stored.delay).value_or(LiveDelay::low),
            fromRaw<ChineseVariant>(stored.chineseVariant).value_or(ChineseVariant::simplified)};
}
