#include "cleanup/pipeline/CleanupSnapshotIdentity.h"

#include "cleanup/prompts/PromptOverrides.h"
#include "core/EnumTable.h"
#include "product/ChineseVariant.h"
#include "product/CleanupModel.h"
#include "product/GuardStrictness.h"
#include "product/Settings.h"

namespace CleanupPipeline {

namespace {
QString flag(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}
}

SnapshotIdentity snapshotIdentity(const Settings& settings, const QStringList& vocabulary)
{
    return SnapshotIdentity{{
        settings.customInstructions(),
        vocabulary.join(QChar(0x1F)),
        settings.replacementsText(),
        rawValue(settings.cleanupModel()),
        settings.dictationLanguages().join(QLatin1Char(',')),
        rawValue(settings.chineseVariant()),
        flag(settings.allowFormatting()),
        flag(settings.spokenCommands()),
        flag(settings.cjkSpacing()),
        flag(settings.compactPrompt()),
        flag(settings.skipVerifierWhenVerbatim()),
        rawValue(settings.guardStrictness()),
        flag(settings.skipLLMWhenClean()),
        flag(settings.openAIPriorityTier()),
        flag(PromptOverrides::fullRewrite().has_value()),
        flag(PromptOverrides::fullRewriteSystem().has_value()),
    }};
}

}
