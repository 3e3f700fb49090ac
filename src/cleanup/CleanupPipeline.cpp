#include "cleanup/CleanupPipeline.h"

#include "cleanup/CleanupPrompt.h"
#include "cleanup/SavedStylePrecedence.h"
#include "product/Settings.h"

namespace CleanupPipeline {

CleanupContext context(const Request& request, const Settings& settings)
{
    CleanupContext c;
    c.precedingText = request.precedingText;
    c.dictionary = request.vocabulary.value_or(settings.dictionaryTerms());
    c.chineseVariant = settings.chineseVariant();
    c.allowFormatting = settings.allowFormatting();
    c.spokenCommands = settings.spokenCommands();
    c.cjkSpacing = settings.cjkSpacing();
    c.customInstructions = settings.customInstructions();
    c.replacements = settings.replacements();
    c.rewriteStyle = request.mode == DictationMode::rewrite ? RewriteStyle::full : RewriteStyle::light;
    c.rewritePromptOverride = SavedStylePrecedence::labelled(request.rewritePromptOverride);
    c.compact = settings.compactPrompt() && request.mode == DictationMode::clean;
    c.appCategory = AppCategories::fromBundleID(request.bundleID);
    c.continuesSentence
        = request.continuesSentence || CleanupPrompt::continuesUnfinishedSentence(request.precedingText);
    c.languages = settings.dictationLanguages();
    return c;
}
}
