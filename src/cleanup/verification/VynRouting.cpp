#include "cleanup/verification/VynRouting.h"

#include "cleanup/rules/CleanupPolicy.h"
#include "llm/VynLanguageGate.h"
#include "textrules/EnumerationCues.h"

using namespace Qt::StringLiterals;

namespace VynRouting {

bool eligible(const QString& source, const CleanupContext& context)
{
    if (context.rewriteStyle != RewriteStyle::full || context.continuesSentence)
        return false;
    if (!context.rewritePromptOverride.value_or(QString()).trimmed().isEmpty())
        return false;
    if (!context.customInstructions.trimmed().isEmpty())
        return false;
    if (!VynLanguageGate::isEnglish(source, context.languages))
        return false;
    if (EnumerationCues::hasSpokenEnumeration(source) || CleanupPolicy::hasSelfCorrection(source)
        || CleanupPolicy::looksLikeLetter(source, context.appCategory))
        return false;
    // Spoken commands count whatever the user chose: a command phrase is
    // work for the model either way.
    return CleanupPolicy::decide(source, context.cjkSpacing, true).reason == u"already clean"_s;
}

}
