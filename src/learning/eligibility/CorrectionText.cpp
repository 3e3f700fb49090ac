// The shared text helpers of both classifiers: reasons, the changed region,
// tokens, folding, edit distance and term validity.
#include "learning/eligibility/CharacterClasses.h"
#include "learning/eligibility/CorrectionEligibility.h"

#include "core/text/TextUtils.h"

#include <array>

using namespace Qt::StringLiterals;
using namespace CharacterClasses;

namespace CorrectionEligibility {

namespace {
const std::array<QString, reasonCount>& rawValues()
{
    static const std::array<QString, reasonCount> values{
        u"unchanged"_s,   u"continuation"_s, u"multi-edit"_s,   u"punctuation-only"_s, u"spacing-only"_s,
        u"number"_s,      u"date"_s,         u"negation"_s,     u"literal"_s,          u"cjk"_s,
        u"translation"_s, u"not-similar"_s,  u"pronoun"_s,      u"sentence-start"_s,   u"common-word-case"_s,
        u"common-word"_s, u"not-a-term"_s,   u"invalid-term"_s, u"rewrite"_s,          u"known-word"_s,
        u"boundary"_s,    u"cjk-span"_s,     u"word-added"_s,   u"word-removed"_s,     u"ambiguous-join"_s,
        u"multi-word"_s,  u"inflection"_s,   u"half-typed"_s,
    };
    return values;
}

bool inRange(char32_t v, char32_t low, char32_t high)
{
    return v >= low && v <= high;
}
}

QString rawValue(Reason reason)
{
    return rawValues()[size_t(reason)];
}

std::optional<Reason> reasonFromRaw(const QString& raw)
{
    const auto& values = rawValues();
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] == raw)
            return Reason(i);
    }
    return std::nullopt;
}

bool isCJK(const QString& character)
{
    for (char32_t v : character.toUcs4()) {
        if (inRange(v, 0x3040, 0x30FF) || inRange(v, 0x31F0, 0x31FF) || inRange(v, 0x1100, 0x11FF)
            || inRange(v, 0x3130, 0x318F) || inRange(v, 0xAC00, 0xD7AF))
            return true;
    }
    return hasIdeographicScalar(character);
}

bool isWordCharacter(const QStringList& characters, qsizetype index)
{
    if (index < 0 || index >= characters.size())
        return false;
    const QString& c = characters[index];
    if (c.size() == 1 && c[0].unicode() < 0x80) {
        const char16_t u = c[0].unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'\'' || u == u'-'
            || u == u'_')
            return true;
        if (u != u'.')
            return false;
        if (index == 0 || index + 1 >= characters.size())
            return false;
        const QString& before = characters[index - 1];
        const QString& after = characters[index + 1];
        return isLetterOrNumber(before) && !isCJK(before) && isLetterOrNumber(after) && !isCJK(after);
    }
    if (isCJK(c))
        return false;
    if (isLetterOrNumber(c))
        return true;
    return c == u"\u2019"_s;
}

QStringList tokens(const QString& text)
{
    const QStringList chars = characters(text);
    QStringList result;
    QString current;
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const QString& c = chars[i];
        if (isCJK(c)) {
            if (!current.isEmpty())
                result.append(std::exchange(current, QString()));
            result.append(c);
        } else if (isWordCharacter(chars, i)) {
            current += c;
        } else if (!current.isEmpty()) {
            result.append(std::exchange(current, QString()));
        }
    }
    if (!current.isEmpty())
        result.append(current);
    return result;
}

std::optional<Region> changedRegion(const QString& original, const QString& revised)
{
    const QStringList a = characters(original);
    const QStringList b = characters(revised);
    if (a == b)
        return std::nullopt;
    qsizetype p = 0;
    while (p < a.size() && p < b.size() && a[p] == b[p])
        ++p;
    qsizetype s = 0;
    const qsizetype maxSuffix = std::min(a.size() - p, b.size() - p);
    while (s < maxSuffix && a[a.size() - 1 - s] == b[b.size() - 1 - s])
        ++s;
    qsizetype oldEnd = a.size() - s;
    qsizetype newEnd = b.size() - s;

    bool continuation = false;
    if (p == oldEnd && newEnd > p) {
        if (p == a.size()) {
            const QString& inserted = b[p];
            continuation = true;
            if (!a.isEmpty() && isWordCharacter(a, a.size() - 1) && isLetterOrNumber(inserted))
                continuation = isCJK(inserted);
        } else if (p == 0) {
            const QString& inserted = b[newEnd - 1];
            continuation = true;
            if (!a.isEmpty() && isWordCharacter(a, 0) && isLetterOrNumber(inserted))
                continuation = isCJK(inserted);
        }
    }
    while (p > 0 && isWordCharacter(a, p - 1))
        --p;
    while (oldEnd < a.size() && isWordCharacter(a, oldEnd)) {
        ++oldEnd;
        ++newEnd;
    }
    Region region;
    region.start = int(p);
    region.old = a.mid(p, oldEnd - p).join(QString());
    const qsizetype end = std::min(newEnd, b.size());
    region.revised = end > p ? b.mid(p, end - p).join(QString()) : QString();
    region.continuation = continuation;
    return region;
}

QString trimmedToWords(const QString& text)
{
    const QStringList chars = characters(text);
    auto keeps = [](const QString& c) { return isLetterOrNumber(c) || isCJK(c); };
    qsizetype begin = 0;
    qsizetype end = chars.size();
    while (begin < end && !keeps(chars[begin]))
        ++begin;
    while (end > begin && !keeps(chars[end - 1]))
        --end;
    return chars.mid(begin, end - begin).join(QString());
}

QString alphanumerics(const QString& text)
{
    QString result;
    for (const QString& c : characters(text)) {
        if (isLetterOrNumber(c))
            result += c;
    }
    return result;
}

QString folded(const QString& text)
{
    return CharacterClasses::folded(text, true, true);
}

int levenshtein(const QStringList& a, const QStringList& b)
{
    if (a.isEmpty())
        return int(b.size());
    if (b.isEmpty())
        return int(a.size());
    std::vector<int> previous(size_t(b.size()) + 1);
    std::vector<int> current(size_t(b.size()) + 1);
    for (size_t j = 0; j < previous.size(); ++j)
        previous[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int substitution = previous[size_t(j - 1)] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[size_t(j)] = std::min({previous[size_t(j)] + 1, current[size_t(j - 1)] + 1, substitution});
        }
        std::swap(previous, current);
    }
    return previous[size_t(b.size())];
}

int levenshtein(const QString& a, const QString& b)
{
    return levenshtein(characters(a), characters(b));
}

std::optional<QString> isValidTerm(const QString& text)
{
    const QString term = TextUtils::nfc(text).trimmed();
    if (term.isEmpty() || term.size() > maximumTermUTF16)
        return std::nullopt;
    for (QChar c : term) {
        if (c == u'\n' || c == u'\r' || c == u'<' || c == u'>' || c == u';')
            return std::nullopt;
    }
    return term;
}

}
