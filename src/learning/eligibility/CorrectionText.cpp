// The shared text helpers of both classifiers: reasons, the changed region,
// tokens, folding, edit distance and term validity.
#include "learning/eligibility/CharacterClasses.h"
#include "learning/eligibility/CorrectionEligibility.h"
#include "learning/eligibility/CorrectionShared.h"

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

bool isCJK(QStringView character)
{
    bool cjk = false;
    forEachScalar(character, [&cjk](char32_t v) {
        cjk = cjk || inRange(v, 0x3040, 0x30FF) || inRange(v, 0x31F0, 0x31FF) || inRange(v, 0x1100, 0x11FF)
            || inRange(v, 0x3130, 0x318F) || inRange(v, 0xAC00, 0xD7AF);
    });
    return cjk || hasIdeographicScalar(character);
}

namespace {
template <typename Characters>
bool wordCharacterAt(const Characters& characters, qsizetype index)
{
    if (index < 0 || index >= qsizetype(characters.size()))
        return false;
    const QStringView c = characters[index];
    if (c.size() == 1 && c[0].unicode() < 0x80) {
        const char16_t u = c[0].unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'\'' || u == u'-'
            || u == u'_')
            return true;
        if (u != u'.')
            return false;
        if (index == 0 || index + 1 >= qsizetype(characters.size()))
            return false;
        const QStringView before = characters[index - 1];
        const QStringView after = characters[index + 1];
        return isLetterOrNumber(before) && !isCJK(before) && isLetterOrNumber(after) && !isCJK(after);
    }
    if (isCJK(c))
        return false;
    if (isLetterOrNumber(c))
        return true;
    return c == u"\u2019";
}
}

bool isWordCharacter(const QStringList& characters, qsizetype index)
{
    return wordCharacterAt(characters, index);
}

bool isWordCharacter(const std::vector<QStringView>& characters, qsizetype index)
{
    return wordCharacterAt(characters, qsizetype(index));
}

QStringList tokens(const QString& text)
{
    const Views chars = characterViews(text);
    QStringList result;
    qsizetype start = -1; // of the current token, in characters
    auto finish = [&](qsizetype end) {
        if (start >= 0)
            result.append(joined(chars, start, end));
        start = -1;
    };
    for (qsizetype i = 0; i < qsizetype(chars.size()); ++i) {
        const QStringView c = chars[size_t(i)];
        if (isCJK(c)) {
            finish(i);
            result.append(c.toString());
        } else if (isWordCharacter(chars, i)) {
            if (start < 0)
                start = i;
        } else {
            finish(i);
        }
    }
    finish(qsizetype(chars.size()));
    return result;
}

std::optional<Region> changedRegion(const QString& original, const QString& revised)
{
    if (original == revised)
        return std::nullopt;
    // Only the stretch around the change is split into characters; the
    // region can neither reach past the white space that bounds it nor see
    // a text end that lies outside it.
    const CorrectionShared::DifferingStretch stretch = CorrectionShared::differingStretch(original, revised);
    const QStringView originalPart = QStringView(original).mid(stretch.begin, stretch.originalEnd - stretch.begin);
    const QStringView revisedPart = QStringView(revised).mid(stretch.begin, stretch.revisedEnd - stretch.begin);
    const Views a = characterViews(originalPart);
    const Views b = characterViews(revisedPart);
    const qsizetype aCount = qsizetype(a.size());
    const qsizetype bCount = qsizetype(b.size());
    qsizetype p = 0;
    while (p < aCount && p < bCount && a[size_t(p)] == b[size_t(p)])
        ++p;
    if (p == aCount && p == bCount)
        return std::nullopt;
    qsizetype s = 0;
    const qsizetype maxSuffix = std::min(aCount - p, bCount - p);
    while (s < maxSuffix && a[size_t(aCount - 1 - s)] == b[size_t(bCount - 1 - s)])
        ++s;
    qsizetype oldEnd = aCount - s;
    qsizetype newEnd = bCount - s;

    bool continuation = false;
    const bool atTextStart = stretch.begin == 0;
    const bool atTextEnd = stretch.originalEnd == original.size();
    if (p == oldEnd && newEnd > p) {
        if (p == aCount && atTextEnd) {
            const QStringView inserted = b[size_t(p)];
            continuation = true;
            if (aCount > 0 && isWordCharacter(a, aCount - 1) && isLetterOrNumber(inserted))
                continuation = isCJK(inserted);
        } else if (p == 0 && atTextStart) {
            const QStringView inserted = b[size_t(newEnd - 1)];
            continuation = true;
            if (aCount > 0 && isWordCharacter(a, 0) && isLetterOrNumber(inserted))
                continuation = isCJK(inserted);
        }
    }
    while (p > 0 && isWordCharacter(a, p - 1))
        --p;
    while (oldEnd < aCount && isWordCharacter(a, oldEnd)) {
        ++oldEnd;
        ++newEnd;
    }
    Region region;
    region.start = int(CharacterClasses::count(QStringView(original).first(stretch.begin)) + p);
    region.old = joined(a, p, oldEnd);
    region.revised = joined(b, p, std::min(newEnd, bCount));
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
