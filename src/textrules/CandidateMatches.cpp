#include "textrules/CandidateMatches.h"

#include <algorithm>
#include <array>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

namespace CandidateMatches {

std::vector<Regex::Match> at(const Regex& rule, const QString& text, const std::vector<qsizetype>& starts)
{
    std::vector<Regex::Match> out;
    qsizetype cursor = 0;
    for (const qsizetype start : starts) {
        if (start < cursor)
            continue;
        auto match = rule.matchAt(text, start);
        if (!match)
            continue;
        // Like a scan of the whole text, step past an empty match.
        cursor = match->range.length == 0 ? start + 1 : match->range.end();
        out.push_back(std::move(*match));
    }
    return out;
}

QString replacedByFirstGroup(const QString& text, const std::vector<Regex::Match>& matches)
{
    if (matches.empty())
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype cursor = 0;
    for (const auto& m : matches) {
        out += QStringView(text).mid(cursor, m.range.start - cursor);
        if (!m.groups.empty() && m.groups[0])
            out += QStringView(text).mid(m.groups[0]->start, m.groups[0]->length);
        cursor = m.range.end();
    }
    out += QStringView(text).mid(cursor);
    return out;
}

QString replaced(const QString& text, const std::vector<Regex::Match>& matches, QStringView replacementTemplate)
{
    if (matches.empty())
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype cursor = 0;
    for (const auto& m : matches) {
        out += QStringView(text).mid(cursor, m.range.start - cursor);
        for (qsizetype i = 0; i < replacementTemplate.size(); ++i) {
            const QChar c = replacementTemplate[i];
            if (c == u'\\' && i + 1 < replacementTemplate.size()) {
                out += replacementTemplate[++i];
            } else if (c == u'$' && i + 1 < replacementTemplate.size() && replacementTemplate[i + 1].isDigit()) {
                const int group = replacementTemplate[++i].digitValue();
                if (group == 0)
                    out += QStringView(text).mid(m.range.start, m.range.length);
                else if (group <= static_cast<int>(m.groups.size()) && m.groups[static_cast<size_t>(group) - 1])
                    out += QStringView(text).mid(m.groups[static_cast<size_t>(group) - 1]->start,
                                                 m.groups[static_cast<size_t>(group) - 1]->length);
            } else {
                out += c;
            }
        }
        cursor = m.range.end();
    }
    out += QStringView(text).mid(cursor);
    return out;
}

namespace {

// The maximal runs of characters `isRunCharacter` takes, or nothing for text
// outside ASCII.
template <typename Take>
std::optional<std::vector<WordRun>> asciiRuns(const QString& text, Take isRunCharacter)
{
    std::vector<WordRun> runs;
    qsizetype start = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80)
            return std::nullopt;
        if (isRunCharacter(c)) {
            if (start < 0)
                start = i;
        } else if (start >= 0) {
            runs.push_back({start, i - start});
            start = -1;
        }
    }
    if (start >= 0)
        runs.push_back({start, text.size() - start});
    return runs;
}

bool isAsciiLetterUnit(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

}

std::optional<std::vector<WordRun>> asciiWordRuns(const QString& text)
{
    return asciiRuns(text, [](char16_t c) { return isAsciiLetterUnit(c) || (c >= u'0' && c <= u'9') || c == u'_'; });
}

std::optional<std::vector<WordRun>> asciiLetterRuns(const QString& text)
{
    return asciiRuns(text, isAsciiLetterUnit);
}

bool containsIgnoringCase(QStringView text, QStringView word)
{
    return indexOfIgnoringCase(text, word) >= 0;
}

qsizetype indexOfIgnoringCase(QStringView text, QStringView word, qsizetype from)
{
    const bool lowerAscii = std::all_of(word.begin(), word.end(), [](QChar c) {
        return c.unicode() < 0x80 && !(c >= u'A' && c <= u'Z');
    });
    if (!lowerAscii || word.isEmpty() || from < 0)
        return text.indexOf(word, from, Qt::CaseInsensitive);
    // Simple case folding of a UTF-16 unit, as far as an ASCII word can
    // tell: any other unit outside ASCII folds to one outside ASCII too.
    const auto fold = [](char16_t c) -> char16_t {
        if (c >= u'A' && c <= u'Z')
            return c + (u'a' - u'A');
        if (c == 0x212A)
            return u'k';
        if (c == 0x017F)
            return u's';
        return c;
    };
    const char16_t first = word[0].unicode();
    const qsizetype last = text.size() - word.size();
    for (qsizetype at = from; at <= last; ++at) {
        if (fold(text[at].unicode()) != first)
            continue;
        qsizetype k = 1;
        while (k < word.size() && fold(text[at + k].unicode()) == word[k].unicode())
            ++k;
        if (k == word.size())
            return at;
    }
    return -1;
}

bool isOneOf(const QString& text, const WordRun& run, std::initializer_list<QStringView> lowerWords)
{
    const QStringView word = QStringView(text).mid(run.start, run.length);
    // Every rule asks this of every word run: ASCII against ASCII is
    // compared by folding A-Z, which is all case folding does to ASCII;
    // anything else keeps the full comparison (the Kelvin sign folds to
    // "k").
    const bool ascii = std::all_of(word.begin(), word.end(), [](QChar c) { return c.unicode() < 0x80; });
    const auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; };
    const char16_t first = word.isEmpty() ? 0 : fold(word[0].unicode());
    for (const QStringView candidate : lowerWords) {
        if (candidate.size() != word.size())
            continue;
        // Two ASCII letters that differ when folded differ in any folding.
        if (ascii && !word.isEmpty() && candidate[0].unicode() < 0x80 && fold(candidate[0].unicode()) != first)
            continue;
        if (!ascii || !std::all_of(candidate.begin(), candidate.end(), [](QChar c) { return c.unicode() < 0x80; })) {
            if (word.compare(candidate, Qt::CaseInsensitive) == 0)
                return true;
            continue;
        }
        bool same = true;
        for (qsizetype i = 0; i < word.size() && same; ++i)
            same = fold(word[i].unicode()) == fold(candidate[i].unicode());
        if (same)
            return true;
    }
    return false;
}

std::vector<qsizetype> wordStarts(const QString& text)
{
    std::vector<qsizetype> starts;
    bool afterWord = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool begins = c.isLetterOrNumber() || c.isHighSurrogate();
        if (begins && !afterWord)
            starts.push_back(i);
        afterWord = c.isLetter() || c.isDigit();
    }
    return starts;
}

namespace {
// Whether a code unit outside ASCII may stand for ASCII letters when case
// is ignored: its full case folding opens with one ("ſ" is "s", "ﬀ" is
// "ff"). A surrogate is not looked into.
bool mayFoldIntoAscii(QChar c)
{
    if (c.unicode() < 0x80 || c.isSurrogate())
        return true;
    UChar folded[4];
    UErrorCode status = U_ZERO_ERROR;
    const UChar unit = c.unicode();
    const int32_t length = u_strFoldCase(folded, 4, &unit, 1, U_FOLD_CASE_DEFAULT, &status);
    return U_FAILURE(status) || (length > 0 && folded[0] < 0x80);
}
}

std::vector<qsizetype> wordStartsOf(const QString& text, std::initializer_list<QStringView> lowerWords)
{
    std::vector<qsizetype> out;
    for (const qsizetype start : wordStarts(text)) {
        qsizetype end = start;
        while (end < text.size() && text[end].unicode() < 0x80 && text[end].isLetter())
            ++end;
        const bool foldsAtStart = end == start && mayFoldIntoAscii(text[start]);
        const bool foldsAfter
            = end > start && end < text.size() && text[end].unicode() >= 0x80 && mayFoldIntoAscii(text[end]);
        if (foldsAtStart || foldsAfter || (end > start && isOneOf(text, WordRun{start, end - start}, lowerWords)))
            out.push_back(start);
    }
    return out;
}

std::vector<qsizetype> afterMarks(const QString& text, QStringView marks)
{
    // Asked of every character: ASCII marks through a table, others by a
    // look through the few given.
    std::array<bool, 128> ascii{};
    for (const QChar c : marks) {
        if (c.unicode() < 0x80)
            ascii[c.unicode()] = true;
    }
    const auto isMark = [&](QChar c) { return c.unicode() < 0x80 ? ascii[c.unicode()] : marks.contains(c); };
    std::vector<qsizetype> out{0};
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (isMark(text[i]))
            out.push_back(i + 1);
    }
    if (!text.isEmpty() && isMark(text.back()))
        out.push_back(text.size());
    return out;
}

void addPositionsOf(const QString& text, QStringView characters, std::vector<qsizetype>& starts)
{
    if (characters.isEmpty())
        return;
    // ASCII characters through a table, the others by a search.
    std::array<bool, 128> ascii{};
    QString others;
    for (const QChar c : characters) {
        if (c.unicode() < 0x80)
            ascii[c.unicode()] = true;
        else
            others += c;
    }
    const size_t before = starts.size();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A plain loop over the few others: QString::contains(QChar) runs
        // a general substring search for each character.
        if (c < 0x80 ? ascii[c] : std::find(others.cbegin(), others.cend(), QChar(c)) != others.cend())
            starts.push_back(i);
    }
    if (starts.size() == before)
        return;
    std::inplace_merge(starts.begin(), starts.begin() + static_cast<std::ptrdiff_t>(before), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
}
}
