#include "textrules/SpokenNumbers.h"

#include "textrules/CandidateMatches.h"
#include "textrules/CharacterBoundaries.h"

#include <QHash>
#include <algorithm>
#include <optional>
#include <unicode/uchar.h>

using namespace Qt::StringLiterals;

namespace {
enum class Kind { none, unit, teen, tens, hundred, bigScale };

struct NumberWord {
    Kind kind;
    qint64 value;
};

std::optional<NumberWord> lookUp(const QString& word)
{
    static const QHash<QString, qint64> units{
        {u"zero"_s, 0},     {u"one"_s, 1},      {u"two"_s, 2},        {u"three"_s, 3},     {u"four"_s, 4},
        {u"five"_s, 5},     {u"six"_s, 6},      {u"seven"_s, 7},      {u"eight"_s, 8},     {u"nine"_s, 9},
        {u"ten"_s, 10},     {u"eleven"_s, 11},  {u"twelve"_s, 12},    {u"thirteen"_s, 13}, {u"fourteen"_s, 14},
        {u"fifteen"_s, 15}, {u"sixteen"_s, 16}, {u"seventeen"_s, 17}, {u"eighteen"_s, 18}, {u"nineteen"_s, 19}};
    static const QHash<QString, qint64> tens{{u"twenty"_s, 20}, {u"thirty"_s, 30}, {u"forty"_s, 40},
                                             {u"fifty"_s, 50},  {u"sixty"_s, 60},  {u"seventy"_s, 70},
                                             {u"eighty"_s, 80}, {u"ninety"_s, 90}};
    static const QHash<QString, qint64> scales{
        {u"hundred"_s, 100}, {u"thousand"_s, 1000}, {u"million"_s, 1000000}, {u"billion"_s, 1000000000}};
    if (const auto it = units.constFind(word); it != units.constEnd())
        return NumberWord{*it < 10 ? Kind::unit : Kind::teen, *it};
    if (const auto it = tens.constFind(word); it != tens.constEnd())
        return NumberWord{Kind::tens, *it};
    if (const auto it = scales.constFind(word); it != scales.constEnd())
        return NumberWord{*it == 100 ? Kind::hundred : Kind::bigScale, *it};
    return std::nullopt;
}

const Regex& thousandsSeparator()
{
    static const Regex regex(uR"((?<=[0-9]),(?=[0-9]{3}(?![0-9])))"_s);
    return regex;
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The scalar at `at` and its width (an unpaired surrogate is a scalar of
// its own, as the engine reads it).
char32_t scalarAt(const QString& text, qsizetype at, qsizetype& width)
{
    width = 1;
    if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
        width = 2;
        return QChar::surrogateToUcs4(text[at], text[at + 1]);
    }
    return text[at].unicode();
}

char32_t scalarBefore(const QString& text, qsizetype at)
{
    if (text[at - 1].isLowSurrogate() && at >= 2 && text[at - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[at - 2], text[at - 1]);
    return text[at - 1].unicode();
}

// \p{L} and \p{N} by the engine's own character data, which may be newer
// than Qt's.
bool isLetterScalar(char32_t c)
{
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_L_MASK) != 0;
}

bool isNumberScalar(char32_t c)
{
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_N_MASK) != 0;
}

// The words of "(?<![\p{L}\p{N}'’])\p{L}+(?![\p{L}'’])", read directly in
// text outside ASCII: a maximal run of letters
// (the pattern's lookahead refuses a shorter one) with no letter, number or
// apostrophe before it and no apostrophe after it.
std::vector<Regex::Range> wordsOfAnyText(const QString& text)
{
    std::vector<Regex::Range> out;
    const auto isApostrophe = [](char32_t c) { return c == u'\'' || c == u'’'; };
    for (qsizetype i = 0; i < text.size();) {
        qsizetype width = 1;
        if (!isLetterScalar(scalarAt(text, i, width))) {
            i += width;
            continue;
        }
        const qsizetype start = i;
        i += width;
        while (i < text.size() && isLetterScalar(scalarAt(text, i, width)))
            i += width;
        if (start > 0) {
            const char32_t before = scalarBefore(text, start);
            if (isNumberScalar(before) || isApostrophe(before))
                continue;
        }
        if (i < text.size() && isApostrophe(text[i].unicode()))
            continue;
        out.push_back({start, i - start});
    }
    return out;
}

// The words of a text. In ASCII text a word is a letter run with
// no letter, digit or apostrophe before it and no apostrophe after it.
std::vector<Regex::Range> words(const QString& text)
{
    std::vector<Regex::Range> out;
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x80; }))
        return wordsOfAnyText(text);
    for (qsizetype i = 0; i < text.size();) {
        if (!isAsciiLetter(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < text.size() && isAsciiLetter(text[i]))
            ++i;
        const QChar before = start > 0 ? text[start - 1] : QChar(u' ');
        const bool freeBefore = !(before >= u'0' && before <= u'9') && before != u'\'';
        if (freeBefore && (i == text.size() || text[i] != u'\''))
            out.push_back({start, i - start});
    }
    return out;
}

bool cleanGap(QStringView gap)
{
    for (const QChar c : gap) {
        if (c != u' ' && c != u'-' && c != u'\t')
            return false;
    }
    return true;
}

// Whether a word of kind `next` continues a phrase whose last word was of
// kind `last`.
bool continues(Kind last, Kind next, bool scaleFits)
{
    switch (last) {
    case Kind::unit:
    case Kind::teen:
        return next == Kind::hundred || (next == Kind::bigScale && scaleFits);
    case Kind::tens:
        return next == Kind::unit || next == Kind::hundred || (next == Kind::bigScale && scaleFits);
    case Kind::hundred:
        return next == Kind::unit || next == Kind::teen || next == Kind::tens || (next == Kind::bigScale && scaleFits);
    case Kind::bigScale:
        return next == Kind::unit || next == Kind::teen || next == Kind::tens;
    case Kind::none:
        return false;
    }
    return false;
}

struct Reader {
    std::vector<SpokenNumbers::Phrase> out;
    std::optional<Regex::Range> start;
    std::optional<Regex::Range> last;
    std::optional<Regex::Range> pendingAnd;
    qint64 total = 0;
    qint64 current = 0;
    qint64 count = 0;
    Kind lastKind = Kind::none;
    std::optional<qint64> lastScale;
    // The value no longer fits in 64 bits: the words are no number phrase.
    bool overflowed = false;

    void flush()
    {
        qint64 value = 0;
        if (start && last && !overflowed && !__builtin_add_overflow(total, current, &value))
            out.push_back({{start->start, last->end() - start->start}, value, count});
        // Start afresh, keeping only the phrases read so far.
        Reader fresh;
        fresh.out = std::move(out);
        *this = std::move(fresh);
    }
};
}

namespace SpokenNumbers {

std::vector<Phrase> phrases(const QString& text)
{
    Reader r;
    for (const auto& range : words(text)) {
        const QString word = text.mid(range.start, range.length).toLower();
        const qsizetype gapStart = r.pendingAnd ? r.pendingAnd->end() : (r.last ? r.last->end() : range.start);
        const bool clean = cleanGap(QStringView(text).mid(gapStart, range.start - gapStart));
        if (word == u"and" && (r.lastKind == Kind::hundred || r.lastKind == Kind::bigScale) && !r.pendingAnd && clean) {
            r.pendingAnd = range;
            continue;
        }
        const auto number = lookUp(word);
        if (!number) {
            r.flush();
            continue;
        }
        if (r.lastKind != Kind::none) {
            const bool scaleFits = !r.lastScale || number->value < *r.lastScale;
            if (!clean || !continues(r.lastKind, number->kind, scaleFits))
                r.flush();
        }
        if (!r.start)
            r.start = range;
        r.pendingAnd.reset();
        const qint64 multiplier = r.current >= 2 ? r.current : 1;
        qint64 scaled = 0;
        switch (number->kind) {
        case Kind::unit:
        case Kind::teen:
        case Kind::tens:
            r.overflowed |= __builtin_add_overflow(r.current, number->value, &r.current);
            break;
        case Kind::hundred:
            r.overflowed |= __builtin_mul_overflow(multiplier, qint64(100), &r.current);
            break;
        case Kind::bigScale:
            r.overflowed |= __builtin_mul_overflow(multiplier, number->value, &scaled)
                || __builtin_add_overflow(r.total, scaled, &r.total);
            r.current = 0;
            r.lastScale = number->value;
            break;
        case Kind::none:
            break;
        }
        r.lastKind = number->kind;
        r.last = range;
        ++r.count;
    }
    r.flush();
    return std::move(r.out);
}

QStringList values(const QString& text, bool includeSmall)
{
    QStringList out;
    for (const auto& p : phrases(text)) {
        if (p.value > 10 || p.words > 1 || includeSmall)
            out << QString::number(p.value);
    }
    return out;
}

QString canonicalDigits(const QString& text)
{
    // Only a comma right after a digit can be a thousands separator.
    std::vector<qsizetype> commas;
    for (qsizetype at = text.indexOf(u','); at >= 0; at = text.indexOf(u',', at + 1)) {
        if (at > 0 && text[at - 1] >= u'0' && text[at - 1] <= u'9')
            commas.push_back(at);
    }
    if (commas.empty())
        return text;
    return CandidateMatches::replaced(text, CandidateMatches::at(thousandsSeparator(), text, commas), {});
}

QString comparisonForm(const QString& text)
{
    static const Regex percentSign(uR"(\s*%)"_s);
    static const Regex perCent(uR"((?i)\bper\s+cent\b)"_s);
    QString out = text;
    const auto found = phrases(text);
    if (!found.empty()) {
        // The phrases come in order and apart: the text is copied once
        // around them, as replacing each in place moved the rest of a long
        // text every time.
        const CharacterBoundaries boundaries(text);
        QString built;
        built.reserve(text.size());
        qsizetype cursor = 0;
        for (const Phrase& phrase : found) {
            if (phrase.isSmallWord() || phrase.range.start < cursor || !boundaries.isBoundary(phrase.range.start)
                || !boundaries.isBoundary(phrase.range.end()))
                continue;
            built += QStringView(text).sliced(cursor, phrase.range.start - cursor);
            built += QString::number(phrase.value);
            cursor = phrase.range.end();
        }
        built += QStringView(text).sliced(cursor);
        out = built;
    }
    if (CandidateMatches::containsIgnoringCase(out, u"cent"))
        out = perCent.replace(out, u"percent"_s);
    if (out.contains(u'%')) {
        // The rule opens with the white space before a "%" or with the sign.
        std::vector<qsizetype> starts;
        for (qsizetype at = out.indexOf(u'%'); at >= 0; at = out.indexOf(u'%', at + 1)) {
            qsizetype from = at;
            while (from > 0 && out[from - 1].isSpace())
                --from;
            for (qsizetype k = from; k <= at; ++k)
                starts.push_back(k);
        }
        std::sort(starts.begin(), starts.end());
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        out = CandidateMatches::replaced(out, CandidateMatches::at(percentSign, out, starts), u" percent");
    }
    return canonicalDigits(out);
}
}
