// The classifier of a hand correction seen while watching the field. Nobody
// confirms what it learns, so it refuses typed-in words, joins, endings and
// known words, and hands Chinese changes to the Han-term extraction.
#include "learning/cjk/CJKCorrection.h"
#include "learning/eligibility/CharacterClasses.h"
#include "learning/eligibility/CorrectionEligibility.h"
#include "learning/eligibility/CorrectionShared.h"
#include "learning/eligibility/PhoneticKey.h"

#include "core/text/TextUtils.h"

using namespace Qt::StringLiterals;
using namespace CharacterClasses;
using namespace CorrectionShared;

namespace CorrectionEligibility {

namespace {

bool holdsAny(const QString& text, bool (*test)(QStringView))
{
    for (const QStringView c : characterViews(text)) {
        if (test(c))
            return true;
    }
    return false;
}

std::optional<Verdict> classifyCJK(const QString& original, const QString& revised, const Region& region,
                                   const QString& old, const QString& now)
{
    if (!holdsAny(old, &CJKCorrection::isHan) && !holdsAny(now, &CJKCorrection::isHan)) {
        if (holdsAny(old, &CJKCorrection::isHangul) || holdsAny(now, &CJKCorrection::isHangul))
            return Verdict::rejected(Reason::cjk);
        return std::nullopt;
    }
    for (const QString& text : {original, revised}) {
        if (holdsAny(text, &CJKCorrection::isKana) || holdsAny(text, &CJKCorrection::isHangul))
            return Verdict::rejected(Reason::cjk);
    }
    const int oldEnd = region.start + int(characters(region.old).size());
    const int newEnd = region.start + int(characters(region.revised).size());
    const CJKCorrection::HanTerm han
        = CJKCorrection::hanTerm(original, revised, region.start, oldEnd, newEnd, CJKCorrection::wordRanges(original),
                                 CJKCorrection::wordRanges(revised), CJKCorrection::nounRanges(revised));
    if (!han.term)
        return Verdict::rejected(han.reason);
    const QString term = TextUtils::nfc(*han.term).trimmed();
    if (const std::optional<QString> valid = isValidTerm(term); valid && *valid == term)
        return Verdict::eligible(term);
    return Verdict::rejected(Reason::invalidTerm);
}

QString caseWidthFolded(const QString& text)
{
    return CharacterClasses::folded(text, false, false);
}

}

Verdict classifyAutoAdd(const QString& originalText, const QString& revisedText, const KnownWord& knownWordTest)
{
    // Canonically equivalent spellings are the same text.
    const QString original = canonical(originalText);
    const QString revised = canonical(revisedText);
    auto known = [&knownWordTest](const QString& word) { return knownWordTest && knownWordTest(word); };

    // Region and shape.
    const std::optional<Region> region = changedRegion(original, revised);
    if (const std::optional<Reason> refusal = CorrectionShared::regionRefusal(region))
        return Verdict::rejected(*refusal);
    const QString& old = region->old;
    const QString& now = region->revised;
    bool spaceOnly = false;
    if (alphanumerics(old) == alphanumerics(now)) {
        if (withoutWhiteSpace(old) != withoutWhiteSpace(now))
            return Verdict::rejected(Reason::punctuationOnly);
        spaceOnly = true;
    }
    const QString tOld = trimmedToWords(old);
    const QString tNew = trimmedToWords(now);
    if (tOld == tNew)
        return Verdict::rejected(spaceOnly ? Reason::spacingOnly : Reason::punctuationOnly);

    // Splits and joins.
    bool joinCandidate = false;
    const QString sOld = withoutWhiteSpace(tOld);
    const QString sNew = withoutWhiteSpace(tNew);
    if (sOld.toLower() != sNew.toLower() || whiteSpaceCount(tOld) == whiteSpaceCount(tNew)) {
        if (spaceOnly)
            return Verdict::rejected(Reason::spacingOnly);
    } else {
        const bool isJoin = whiteSpaceCount(tNew) == 0 && tokens(tNew).size() == 1;
        const bool plain = !hasInternalCapital(tNew) && !holdsNumber(tNew) && !isAcronym(tNew);
        const bool termLike = looksLikeClassicTerm(tNew)
            || (entirelyLowercase(tNew) && tokens(tNew).size() == 1 && letterCount(tNew) >= 3 && !isCommonWord(tNew));
        if (termLike && !isJoin)
            return Verdict::rejected(Reason::spacingOnly);
        if (termLike && plain && known(tNew))
            return Verdict::rejected(Reason::spacingOnly);
        if (termLike || (isJoin && !plain))
            joinCandidate = true;
        else
            return Verdict::rejected(Reason::spacingOnly);
    }

    // Safety rules.
    if (const std::optional<Reason> safety = safetyReason(original, revised, *region, tOld, tNew))
        return Verdict::rejected(*safety);

    // Added and removed words.
    QStringList a, b;
    for (const QString& token : tokens(old))
        a.append(caseWidthFolded(token));
    for (const QString& token : tokens(now))
        b.append(caseWidthFolded(token));
    if (isProperSubsequence(a, b))
        return Verdict::rejected(Reason::wordAdded);
    if (isProperSubsequence(b, a))
        return Verdict::rejected(Reason::wordRemoved);

    // Scripts.
    if (holdsCJK(tOld) || holdsCJK(tNew)) {
        if (const std::optional<Verdict> cjk = classifyCJK(original, revised, *region, tOld, tNew))
            return *cjk;
    }
    if (script(tOld) != script(tNew) || isTranslationPair(tOld, tNew))
        return Verdict::rejected(Reason::translation);

    // Joins and shape.
    if (joinIsAmbiguous(old, now, known))
        return Verdict::rejected(Reason::ambiguousJoin);
    for (QChar c : tNew) {
        if (c == u'\n' || c == u'\r' || c == u'<' || c == u'>' || c == u';')
            return Verdict::rejected(Reason::invalidTerm);
    }
    if (!holdsCJK(tNew) && tokens(tNew).size() != 1)
        return Verdict::rejected(Reason::multiWord);

    // Endings.
    const Ending oldSplit = splitEnding(tOld);
    const Ending newSplit = splitEnding(tNew);
    const QString& O = oldSplit.stem;
    const QString& N = newSplit.stem;
    if (endingIsAmbiguous(tOld, tNew, O, oldSplit.ending, N, newSplit.ending))
        return Verdict::rejected(Reason::inflection);
    if (O == N)
        return Verdict::rejected(newSplit.ending.isEmpty() ? Reason::wordRemoved : Reason::wordAdded);

    // Distance and names.
    const bool sameWord = O.toLower() == N.toLower();
    const QString fO = folded(O);
    const QString fN = folded(N);
    const bool isDistant = distant(fO, fN, 1);
    const QString lowerN = N.toLower();
    if (!sameWord && isDistant && !joinCandidate && !PhoneticKey::similar(O, N)) {
        const bool looksAlike
            = similarNames(O, N) && capitalMarksName(original, region->start) && !isCommonWord(N) && !known(lowerN);
        if (!looksAlike)
            return Verdict::rejected(Reason::notSimilar);
    }
    const QStringList fOChars = characters(fO);
    const QStringList fNChars = characters(fN);
    if (fNChars.size() < fOChars.size() && fOChars.mid(0, fNChars.size()) == fNChars)
        return Verdict::rejected(Reason::halfTyped);
    if (isPronoun(N))
        return Verdict::rejected(Reason::pronoun);
    if (startsSentence(original, region->start)) {
        if (sameWord)
            return Verdict::rejected(Reason::sentenceStart);
        if (!hasInternalCapital(N) && !holdsNumber(N) && (isCommonWord(N) || known(lowerN)))
            return Verdict::rejected(Reason::sentenceStart);
    }

    // Common and known words.
    const bool shaped = hasInternalCapital(N) || isAcronym(N) || holdsNumber(N);
    bool mustBeTerm = false;
    if (sameWord) {
        if (!isCamelCase(N) && !isAcronym(N) && (isCommonWord(N) || known(lowerN)))
            return Verdict::rejected(Reason::commonWordCase);
        if (isAcronym(N) && isNameShaped(O))
            return Verdict::rejected(Reason::commonWordCase);
        if (entirelyLowercase(N))
            return Verdict::rejected(Reason::commonWordCase);
        mustBeTerm = true;
    } else {
        if (isCommonWord(N) && !shaped)
            return Verdict::rejected(Reason::commonWord);
        if (entirelyLowercase(O) && entirelyLowercase(N) && isCommonWord(O) && isCommonWord(N))
            return Verdict::rejected(Reason::commonWord);
    }
    if (!mustBeTerm && tokens(O).size() == 1 && !holdsCJK(O) && known(O.toLower())) {
        if (entirelyLowercase(N))
            return Verdict::rejected(Reason::knownWord);
        if (isDistant) {
            if (known(lowerN))
                return Verdict::rejected(Reason::knownWord);
        } else if (letterCount(O) >= 7 || known(lowerN)) {
            return Verdict::rejected(Reason::knownWord);
        }
    }

    // The new word must be a term.
    if (!holdsLetter(N))
        return Verdict::rejected(Reason::notATerm);
    if (!looksLikeClassicTerm(N)) {
        if (holdsAny(N, &CharacterClasses::isUppercase))
            return Verdict::rejected(Reason::notATerm);
        if (tokens(N).size() != 1 || letterCount(N) < 3)
            return Verdict::rejected(Reason::notATerm);
        if (isCommonWord(N))
            return Verdict::rejected(Reason::notATerm);
        if (known(N))
            return Verdict::rejected(Reason::knownWord);
    }
    if (const std::optional<QString> term = isValidTerm(N))
        return Verdict::eligible(*term);
    return Verdict::rejected(Reason::invalidTerm);
}

}
