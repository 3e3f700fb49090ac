// The basic checks of a rewrite: numbers, clock times, literals, addresses,
// English words of a mixed-language sentence, unsayable brackets.
#include "textrules/RewriteChecks.h"

#include "textrules/DictationPunctuation.h"
#include "textrules/EmailAddressFormatting.h"
#include "textrules/EnumerationCues.h"
#include "textrules/HesitationWords.h"
#include "textrules/MeaningGuard.h"
#include "textrules/MixedLanguageGuard.h"
#include "textrules/SpokenNumbers.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace RewriteVerification {
namespace {

const Regex& digitsPattern()
{
    static const Regex r(u"[+-]?[0-9]+(?:[.,:/-][0-9]+)*"_s);
    return r;
}

const Regex& clockTime()
{
    static const Regex r(
        u"(?i)(?<![0-9.:])([0-9]{1,2})(?::([0-9]{2}))?\\s*(?:[ap]\\.?\\s?m\\.?|o'clock)(?![\\p{L}])"_s);
    return r;
}

const Regex& leadingListNumber()
{
    static const Regex r(u"(?m)^[\\t ]*[0-9]{1,2}[.)][\\t ]+"_s);
    return r;
}

const Regex& laterNumberLabel()
{
    static const Regex r(
        u"(?i)\\b(?:number|step|item|part|phase|option|point)\\s+(?:two|three|four|five|six|seven|eight|nine|ten)\\b"_s);
    return r;
}

const Regex& firstNumberLabel()
{
    static const Regex r(u"(?i)\\b(?:number|step|item|part|phase|option|point)\\s+one\\b"_s);
    return r;
}

const Regex& laterOrdinalOpening()
{
    static const Regex r(u"(?i)\\A\\W*(?:and\\s+)?(?:the\\s+)?(?:second|third|fourth|fifth)(?:ly)?\\b"_s);
    return r;
}

bool isUnsaidBracket(QChar c)
{
    static const QString set = u"【】「」『』〔〕〖〗[]{}<>"_s;
    return set.contains(c);
}

struct ListNumbering {
    bool present = false;
    QString stripped;
};

ListNumbering listNumbering(const QString& rewritten)
{
    const auto matches = leadingListNumber().allMatches(rewritten);
    QList<int> numbers;
    for (const auto& m : matches) {
        QString text = m.captured(rewritten);
        // Only spaces and the number's marks are trimmed: a tab beside the
        // number leaves it unreadable, so it does not count.
        qsizetype first = 0, last = text.size();
        const auto trimmed = [](QChar c) { return c == u' ' || c == u'(' || c == u'.' || c == u')'; };
        while (first < last && trimmed(text[first]))
            ++first;
        while (last > first && trimmed(text[last - 1]))
            --last;
        bool ok = false;
        const int n = text.mid(first, last - first).toInt(&ok, 10);
        if (ok)
            numbers.append(n);
    }
    ListNumbering result;
    result.present = numbers.size() >= 2;
    for (int i = 0; result.present && i < numbers.size(); ++i)
        result.present = numbers[i] == i + 1;
    result.stripped = rewritten;
    for (auto it = matches.rbegin(); it != matches.rend(); ++it)
        result.stripped.remove(it->range.start, it->range.length);
    return result;
}

QList<QStringList> outputNumbers(const QString& rewritten, const QString& spoken)
{
    QList<QStringList> readings{numericTokens(rewritten)};
    if (EnumerationCues::hasSpokenEnumeration(spoken)) {
        const auto numbering = listNumbering(rewritten);
        if (numbering.present)
            readings.append(numericTokens(numbering.stripped));
    }
    return readings;
}

// Removes one occurrence; false when there is none.
bool consume(QStringList& pool, const QString& token)
{
    const auto i = pool.indexOf(token);
    if (i < 0)
        return false;
    pool.removeAt(i);
    return true;
}

}

QStringList numericTokens(const QString& text)
{
    QStringList tokens;
    QString copy = text;
    const auto clocks = clockTime().allMatches(text);
    for (auto it = clocks.rbegin(); it != clocks.rend(); ++it) {
        const QString hour = it->captured(text, 1);
        const QString minutes = it->groups.size() > 1 && it->groups[1] ? it->captured(text, 2) : u"00"_s;
        tokens.append(minutes == u"00"_s ? hour : hour + u':' + minutes);
        copy.replace(it->range.start, it->range.length, u" "_s);
    }
    for (const auto& m : digitsPattern().allMatches(copy))
        tokens.append(m.captured(copy));
    std::sort(tokens.begin(), tokens.end());
    return tokens;
}

NumberDifferences numberDifferences(const QString& raw, const QString& rewritten)
{
    const QString spoken = DictationPunctuation::formatSpokenAddresses(raw);
    const QStringList sources{spoken, MeaningGuard::resolveExplicitCorrections(spoken)};
    const auto readings = outputNumbers(rewritten, spoken);
    std::optional<NumberDifferences> best;
    for (const QString& source : sources) {
        const QStringList sourceTokens = numericTokens(source);
        const QStringList spokenValues = SpokenNumbers::values(source, true);
        for (const QStringList& reading : readings) {
            NumberDifferences pair;
            QStringList unconsumed = reading;
            for (const QString& token : sourceTokens)
                if (!consume(unconsumed, token))
                    pair.missing.append(token);
            QStringList values = spokenValues;
            for (const QString& token : std::as_const(unconsumed))
                if (!consume(values, SpokenNumbers::canonicalDigits(token)))
                    pair.added.append(token);
            if (pair.missing.isEmpty() && pair.added.isEmpty())
                return {};
            const auto total = [](const NumberDifferences& d) { return d.missing.size() + d.added.size(); };
            if (!best || total(pair) < total(*best))
                best = pair;
        }
    }
    return best.value_or(NumberDifferences{});
}

bool onlyUnspokenListNumbersDiffer(const QString& raw, const QString& rewritten)
{
    if (laterNumberLabel().contains(raw) && !firstNumberLabel().contains(raw))
        return false;
    if (laterOrdinalOpening().contains(raw))
        return false;
    const auto numbering = listNumbering(rewritten);
    if (!numbering.present)
        return false;
    return numberDifferences(raw, numbering.stripped) == NumberDifferences{};
}

QStringList addedBrackets(const QString& raw, const QString& rewritten)
{
    QHash<QChar, int> supplied;
    for (QChar c : raw)
        if (isUnsaidBracket(c))
            ++supplied[c];
    QStringList added;
    for (QChar c : rewritten) {
        if (!isUnsaidBracket(c))
            continue;
        if (supplied.value(c) > 0)
            --supplied[c];
        else if (!added.contains(QString(c)))
            added.append(QString(c));
    }
    return added;
}

std::optional<QString> basicCheckFailure(const QString& raw, const QString& rewritten)
{
    if (rewritten.trimmed().isEmpty()) {
        // Nothing but hesitation sounds may be rewritten to nothing.
        if (LocalCleanup::isEmptyOrHesitationOnly(raw, std::nullopt))
            return std::nullopt;
        return u"empty"_s;
    }
    const QString spoken = DictationPunctuation::formatSpokenAddresses(raw);
    if (!EmailAddressFormatting::preservesAddresses(spoken, rewritten))
        return u"email"_s;
    if (!DictationPunctuation::preservesLiterals(spoken, rewritten))
        return u"literal"_s;
    if (!MixedLanguageGuard::preservesEnglishWords(spoken, rewritten))
        return u"mixed"_s;
    if (numberDifferences(spoken, rewritten) != NumberDifferences{})
        return u"numbers"_s;
    if (!addedBrackets(spoken, rewritten).isEmpty())
        return u"brackets"_s;
    return std::nullopt;
}

bool passesBasicChecks(const QString& raw, const QString& rewritten)
{
    return !basicCheckFailure(raw, rewritten);
}

}
