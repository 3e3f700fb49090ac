// The classifier of a re-typed word: it learns only term-shaped words.
#include "learning/eligibility/CharacterClasses.h"
#include "learning/eligibility/CorrectionEligibility.h"
#include "learning/eligibility/CorrectionShared.h"

using namespace Qt::StringLiterals;
using namespace CharacterClasses;

namespace CorrectionEligibility {

Verdict classify(const QString& originalText, const QString& revisedText)
{
    // Canonically equivalent spellings are the same text.
    const QString original = canonical(originalText);
    const QString revised = canonical(revisedText);
    const std::optional<Region> region = changedRegion(original, revised);
    if (const std::optional<Reason> refusal = CorrectionShared::regionRefusal(region))
        return Verdict::rejected(*refusal);
    const QString& old = region->old;
    const QString& now = region->revised;
    if (alphanumerics(old) == alphanumerics(now))
        return Verdict::rejected(withoutWhiteSpace(old) == withoutWhiteSpace(now) ? Reason::spacingOnly
                                                                                  : Reason::punctuationOnly);
    const QString tOld = trimmedToWords(old);
    const QString tNew = trimmedToWords(now);
    if (tOld == tNew)
        return Verdict::rejected(Reason::punctuationOnly);
    if (withoutWhiteSpace(tOld).toLower() == withoutWhiteSpace(tNew).toLower()
        && CorrectionShared::whiteSpaceCount(tOld) != CorrectionShared::whiteSpaceCount(tNew)) {
        if (CorrectionShared::whiteSpaceCount(tNew) > 0)
            return Verdict::rejected(Reason::spacingOnly);
        if (!isCamelCase(tNew) && !mixesLettersAndDigits(tNew) && !isAcronym(tNew))
            return Verdict::rejected(Reason::spacingOnly);
    }
    if (const std::optional<Reason> safety = CorrectionShared::safetyReason(original, revised, *region, tOld, tNew))
        return Verdict::rejected(*safety);
    if (CorrectionShared::holdsCJK(tOld) || CorrectionShared::holdsCJK(tNew))
        return Verdict::rejected(Reason::cjk);
    if (script(tOld) != script(tNew) || isTranslationPair(tOld, tNew))
        return Verdict::rejected(Reason::translation);
    if (CorrectionShared::distant(folded(tOld), folded(tNew), 1))
        return Verdict::rejected(Reason::notSimilar);
    if (CorrectionShared::isPronoun(tNew))
        return Verdict::rejected(Reason::pronoun);
    if (startsSentence(original, region->start) && !hasInternalCapital(tNew) && !CorrectionShared::holdsNumber(tNew))
        return Verdict::rejected(Reason::sentenceStart);
    if (tOld.toLower() == tNew.toLower()) {
        if (isCommonWord(tNew) && !isCamelCase(tNew) && !isAcronym(tNew))
            return Verdict::rejected(Reason::commonWordCase);
    } else if (CorrectionShared::entirelyLowercase(tOld) && CorrectionShared::entirelyLowercase(tNew)
               && isCommonWord(tOld) && isCommonWord(tNew)) {
        return Verdict::rejected(Reason::commonWord);
    }
    if (!looksLikeClassicTerm(tNew))
        return Verdict::rejected(Reason::notATerm);
    if (const std::optional<QString> term = isValidTerm(tNew))
        return Verdict::eligible(*term);
    return Verdict::rejected(Reason::invalidTerm);
}

}
