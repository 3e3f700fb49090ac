#include "cleanup/rules/CleanupLayoutServices.h"

#include "cleanup/rules/CleanupPolicy.h"
#include "cleanup/rules/DictationPunctuation.h"
#include "cleanup/rules/ListPunctuation.h"
#include "cleanup/rules/MeaningGuard.h"
#include "cleanup/rules/MixedLanguageGuard.h"
#include "cleanup/rules/SignOffPunctuation.h"
#include "cleanup/verification/RewriteVerification.h"
#include "layout/LayoutServices.h"

namespace CleanupLayoutServices {

void install()
{
    LayoutServices services;
    services.literalRanges = &DictationPunctuation::literalRanges;
    services.formatSpokenAddresses = &DictationPunctuation::formatSpokenAddresses;
    services.preservesLiterals = &DictationPunctuation::preservesLiterals;
    services.hasSpokenEnumeration = &CleanupPolicy::hasSpokenEnumeration;
    services.tokens = &MeaningGuard::tokens;
    services.preservesEnglishWords = &MixedLanguageGuard::preservesEnglishWords;
    services.isListItem = &ListPunctuation::isItem;
    services.isClosing = &SignOffPunctuation::isClosing;
    services.basicCheckFailure = &RewriteVerification::basicCheckFailure;
    services.requiresLayoutVerification = &RewriteVerification::requiresLayoutVerification;
    services.missingStickyWords = [](const QString& raw, const QString& rewritten) {
        QStringList labels;
        for (const auto& word : RewriteVerification::missingStickyWords(raw, rewritten))
            labels.append(word.label);
        return labels;
    };
    services.isNearVerbatim
        = [](const QString& raw, const QString& rewritten, const std::optional<QStringList>& languages) {
              return RewriteVerification::isNearVerbatim(raw, rewritten, {}, languages);
          };
    LayoutServices::install(std::move(services));
}

}
