#include "learning/eligibility/CorrectionShared.h"

#include "learning/eligibility/CharacterClasses.h"

using namespace Qt::StringLiterals;
using namespace CharacterClasses;
using CorrectionEligibility::Reason;

namespace CorrectionShared {

QSet<QString> wordSet(const QString& words)
{
    const QStringList list = words.split(u' ', Qt::SkipEmptyParts);
    return QSet<QString>(list.begin(), list.end());
}

std::optional<Reason> regionRefusal(const std::optional<CorrectionEligibility::Region>& region)
{
    if (!region)
        return Reason::unchanged;
    if (region->continuation)
        return Reason::continuation;
    if (region->old == region->revised)
        return Reason::unchanged;
    if (tooLarge(region->old, region->revised))
        return Reason::multiEdit;
    return std::nullopt;
}

bool tooLarge(const QString& old, const QString& revised)
{
    return revised.size() >= 65 || CorrectionEligibility::tokens(old).size() > 3
        || CorrectionEligibility::tokens(revised).size() > 3;
}

int whiteSpaceCount(const QString& text)
{
    int count = 0;
    for (const QString& c : characters(text))
        count += isWhiteSpace(c) ? 1 : 0;
    return count;
}

bool holdsCJK(const QString& text)
{
    const QStringList chars = characters(text);
    return std::any_of(chars.begin(), chars.end(), [](const QString& c) { return CorrectionEligibility::isCJK(c); });
}

bool holdsNumber(const QString& text)
{
    const QStringList chars = characters(text);
    return std::any_of(chars.begin(), chars.end(), [](const QString& c) { return isNumber(c); });
}

bool holdsLetter(const QString& text)
{
    const QStringList chars = characters(text);
    return std::any_of(chars.begin(), chars.end(), [](const QString& c) { return isLetter(c); });
}

int letterCount(const QString& text)
{
    int count = 0;
    for (const QString& c : characters(text))
        count += isLetter(c) ? 1 : 0;
    return count;
}

bool entirelyLowercase(const QString& text)
{
    return text == text.toLower();
}

bool isPronoun(const QString& word)
{
    static const QStringList pronouns{u"I"_s,   u"I'm"_s,  u"I'll"_s, u"I've"_s, u"I'd"_s,
                                      u"I’m"_s, u"I’ll"_s, u"I’ve"_s, u"I’d"_s};
    return pronouns.contains(word);
}

std::optional<Reason> safetyReason(const QString& original, const QString& revised,
                                   const CorrectionEligibility::Region& region, const QString& tOld,
                                   const QString& tNew)
{
    using namespace CorrectionEligibility;
    if (changesNumbers(tOld, tNew))
        return Reason::number;
    if (mentionsDate(tOld) || mentionsDate(tNew))
        return Reason::date;
    if (chineseDateOverlaps(original, region.start, int(characters(region.old).size()))
        || chineseDateOverlaps(revised, region.start, int(characters(region.revised).size())))
        return Reason::date;
    if (negationsDiffer(original, revised))
        return Reason::negation;
    if (isLiteral(region.old) || isLiteral(region.revised) || isLiteral(tOld) || isLiteral(tNew))
        return Reason::literal;
    return std::nullopt;
}

DifferingStretch differingStretch(const QString& original, const QString& revised)
{
    const qsizetype aCount = original.size();
    const qsizetype bCount = revised.size();
    qsizetype prefix = 0;
    while (prefix < aCount && prefix < bCount && original[prefix] == revised[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < aCount - prefix && suffix < bCount - prefix
           && original[aCount - 1 - suffix] == revised[bCount - 1 - suffix])
        ++suffix;
    qsizetype begin = prefix;
    while (begin > 0 && !original[begin - 1].isSpace())
        --begin;
    qsizetype end = aCount - suffix;
    while (end < aCount && !original[end].isSpace())
        ++end;
    return {begin, end, bCount - (aCount - end)};
}

bool negationsDiffer(const QString& original, const QString& revised)
{
    const DifferingStretch stretch = differingStretch(original, revised);
    return CorrectionEligibility::negations(original.mid(stretch.begin, stretch.originalEnd - stretch.begin))
        != CorrectionEligibility::negations(revised.mid(stretch.begin, stretch.revisedEnd - stretch.begin));
}

bool distant(const QString& foldedOld, const QString& foldedNew, int shortLimit)
{
    const QStringList newChars = characters(foldedNew);
    const int n = int(newChars.size());
    const int d = CorrectionEligibility::levenshtein(characters(foldedOld), newChars);
    return (n > 2 && d > n / 3) || (n <= 2 && d > shortLimit);
}

}
