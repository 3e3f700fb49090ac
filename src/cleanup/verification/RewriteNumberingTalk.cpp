// Numbering talk in a verifier's quote: list items announced aloud that a
// rewrite turned into list numbers are no lost point.
#include "cleanup/verification/RewriteVerification.h"

#include "textrules/UnicodeScalars.h"

#include <QHash>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace RewriteVerification {
namespace {

const Regex& numberedItem()
{
    static const Regex r(u"(?m)^[\\t ]*([0-9]{1,2})[.)][\\t ]+\\S"_s);
    return r;
}

const Regex& numberingTalk()
{
    static const Regex r(
        u"第[一二三四五六七八九十]++(?![次天年名周週届屆期批轮輪位])(?:个|個|點|点|条|條|项|項|件)?(?:就是|是)?|"
        "(?<![\\p{Han}])[一二三四五六七八九十]是|首先|其次|就是|(?i:(?<![\\p{L}\\p{N}])(?:(?:the\\s+)?(?:first(?:ly)?|"
        "second(?:ly)?|third(?:ly)?|fourth|fifth|sixth|seventh|eighth|ninth|tenth)(?:\\s+(?:one|thing|point|question|"
        "item))?(?:\\s+is)?|number\\s+(?:one|two|three|four|five|six|seven|eight|nine|ten|[0-9]{1,2})(?:\\s+is)?|"
        "premi[eè]rement|deuxi[eè]mement|troisi[eè]mement|quatri[eè]mement)(?![\\p{L}\\p{N}]))"_s);
    return r;
}

int chineseDigit(QChar c)
{
    static const QString digits = u"一二三四五六七八九"_s;
    return int(digits.indexOf(c)) + 1; // 0 when it is none
}

}

int numberedListCount(const QString& text)
{
    int previous = 0, best = 0;
    for (const auto& m : numberedItem().allMatches(text)) {
        const int n = m.captured(text, 1).toInt();
        if (n == 1 || n == previous + 1) {
            previous = n;
            best = std::max(best, n);
        } else {
            previous = 0;
        }
    }
    return best >= 2 ? best : 0;
}

std::optional<QString> quoteWithoutNumberingTalk(const QString& quote, int listCount)
{
    if (listCount < 2)
        return std::nullopt;
    const auto matches = numberingTalk().allMatches(quote);
    if (matches.empty())
        return std::nullopt;
    int largest = 0;
    for (const auto& m : matches)
        largest = std::max(largest, ordinalValue(m.captured(quote)));
    // An ordinal beyond the list is no talk the list carries.
    if (largest > listCount)
        return std::nullopt;
    QString result = quote;
    for (auto it = matches.rbegin(); it != matches.rend(); ++it)
        result.replace(it->range.start, it->range.length, u" "_s);
    return result;
}

int ordinalValue(const QString& text)
{
    const QString lower = text.toLower();
    if (lower == u"首先"_s)
        return 1;
    if (lower == u"其次"_s)
        return 2;
    const auto ucs = lower.toUcs4();
    if (std::any_of(ucs.begin(), ucs.end(), [](char32_t s) { return UnicodeScalars::isIdeographic(s); }))
        return chineseNumber(lower);
    const std::pair<const char16_t*, int> french[] = {{u"premi", 1}, {u"deuxi", 2}, {u"troisi", 3}, {u"quatri", 4}};
    for (const auto& [prefix, value] : french)
        if (lower.startsWith(QString::fromUtf16(prefix)))
            return value;

    QStringList words;
    QString word;
    for (QChar c : lower) {
        if (c.isLetterOrNumber()) {
            word += c;
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    if (!word.isEmpty())
        words.append(word);

    static const QHash<QString, int> numbers{{u"one"_s, 1},  {u"two"_s, 2}, {u"three"_s, 3}, {u"four"_s, 4},
                                             {u"five"_s, 5}, {u"six"_s, 6}, {u"seven"_s, 7}, {u"eight"_s, 8},
                                             {u"nine"_s, 9}, {u"ten"_s, 10}};
    static const QHash<QString, int> ordinals{{u"first"_s, 1}, {u"second"_s, 2}, {u"third"_s, 3},   {u"fourth"_s, 4},
                                              {u"fifth"_s, 5}, {u"sixth"_s, 6},  {u"seventh"_s, 7}, {u"eighth"_s, 8},
                                              {u"ninth"_s, 9}, {u"tenth"_s, 10}};
    const auto number = words.indexOf(u"number"_s);
    if (number >= 0) {
        if (number + 1 >= words.size())
            return 0;
        bool ok = false;
        const int value = words[number + 1].toInt(&ok, 10);
        return ok ? value : numbers.value(words[number + 1], 0);
    }
    for (QString w : words) {
        if (w.endsWith(u"ly"_s))
            w.chop(2);
        if (ordinals.contains(w))
            return ordinals.value(w);
    }
    return 0;
}

int chineseNumber(const QString& text)
{
    QString kept;
    for (QChar c : text)
        if (chineseDigit(c) > 0 || c == u'十')
            kept += c;
    const auto ten = kept.indexOf(u'十');
    if (ten < 0)
        return kept.isEmpty() ? 0 : chineseDigit(kept[0]);
    const int tens = ten == 0 ? 1 : chineseDigit(kept[0]);
    const int units = ten + 1 < kept.size() ? chineseDigit(kept[ten + 1]) : 0;
    return tens * 10 + units;
}

}
