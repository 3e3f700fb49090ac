#include "cleanup/CleanupLayoutServices.h"

#include "cleanup/CleanupPolicy.h"
#include "cleanup/DictationPunctuation.h"
#include "cleanup/ListPunctuation.h"
#include "cleanup/MeaningGuard.h"
#include "cleanup/MixedLanguageGuard.h"
#include "cleanup/RewriteVerification.h"
#include "cleanup/SignOffPunctuation.h"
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
