#include "textrules/SpokenNumbers.h"

#include "textrules/CandidateMatches.h"
#include "textrules/CharacterBoundaries.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unicode/uchar.h>

using namespace Qt::StringLiterals;

namespace {
enum class Kind { none, unit, teen, tens, hundred, bigScale };

struct NumberWord {
    Kind kind;
    qint64 value;
};

std::optional<NumberWord> lookUp(QStringView word)
{
    struct Entry {
        QStringView word;
        qint64 value;
    };
    static constexpr Entry words[]{
        {u"zero", 0},          {u"one", 1},          {u"two", 2},        {u"three", 3},         {u"four", 4},
        {u"five", 5},          {u"six", 6},          {u"seven", 7},      {u"eight", 8},         {u"nine", 9},
        {u"ten", 10},          {u"eleven", 11},      {u"twelve", 12},    {u"thirteen", 13},     {u"fourteen", 14},
        {u"fifteen", 15},      {u"sixteen", 16},     {u"seventeen", 17}, {u"eighteen", 18},     {u"nineteen", 19},
        {u"twenty", 20},       {u"thirty", 30},      {u"forty", 40},     {u"fifty", 50},        {u"sixty", 60},
        {u"seventy", 70},      {u"eighty", 80},      {u"ninety", 90},    {u"hundred", 100},     {u"thousand", 1000},
        {u"million", 1000000}, {u"billion", 1000000000}};
    for (const Entry& entry : words) {
        if (entry.word.size() != word.size() || entry.word != word)
            continue;
        if (entry.value < 10)
            return NumberWord{Kind::unit, entry.value};
        if (entry.value < 20)
            return NumberWord{Kind::teen, entry.value};
        if (entry.value < 100)
            return NumberWord{Kind::tens, entry.value};
        return NumberWord{entry.value == 100 ? Kind::hundred : Kind::bigScale, entry.value};
    }
    return std::nullopt;
}

// A word in lower case, as QString::toLower gives it, for the look-ups
// above. Most words are ASCII and longer than any number word: those are
// lowered in place into a small buffer, or not at all, instead of into a
// new string each.
class LoweredWord {
public:
    explicit LoweredWord(QStringView word)
    {
        const bool ascii = std::all_of(word.begin(), word.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (!ascii) {
            m_other = word.toString().toLower();
            m_view = m_other;
            return;
        }
        // No number word (nor "and") is longer: a longer word stays unread.
        if (word.size() > qsizetype(m_buffer.size()))
            return;
        for (qsizetype i = 0; i < word.size(); ++i) {
            const char16_t c = word[i].unicode();
            m_buffer[size_t(i)] = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
        }
        m_view = QStringView(m_buffer.data(), word.size());
    }
    LoweredWord(const LoweredWord&) = delete;
    LoweredWord& operator=(const LoweredWord&) = delete;
    QStringView view() const { return m_view; }

private:
    std::array<char16_t, 9> m_buffer{};
    QString m_other;
    QStringView m_view;
};

const Regex& thousandsSeparator()
{
    static const Regex regex(uR"((?<=[0-9]),(?=[0-9]{3}(?![0-9])))"_s);
    return regex;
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
    const auto runs = CandidateMatches::asciiLetterRuns(text);
    if (!runs)
        return wordsOfAnyText(text);
    std::vector<Regex::Range> out;
    for (const CandidateMatches::WordRun& run : *runs) {
        const QChar before = run.start > 0 ? text[run.start - 1] : QChar(u' ');
        const bool freeBefore = !(before >= u'0' && before <= u'9') && before != u'\'';
        if (freeBefore && (run.end() == text.size() || text[run.end()] != u'\''))
            out.push_back({run.start, run.length});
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
        const LoweredWord lowered(QStringView(text).mid(range.start, range.length));
        const QStringView word = lowered.view();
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
