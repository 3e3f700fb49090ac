#include "cleanup/CleanupLayoutServices.h"

#include "cleanup/CleanupPolicy.h"
#include "cleanup/DictationPunctuation.h"
#include "cleanup/ListPunctuation.h"
#include "cleanup/MeaningGuard.h"
#include "cleanup/MixedLanguageGuard.h"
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
    // The rewrite-verification members stay neutral until rewrite
    // verification exists.
    LayoutServices::install(std::move(services));
}

}
