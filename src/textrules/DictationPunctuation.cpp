#include "textrules/DictationPunctuation.h"

#include "core/text/Ideographs.h"
#include "core/text/TextMemo.h"
#include "textrules/CandidateMatches.h"
#include "textrules/CharacterBoundaries.h"
#include "textrules/EmailAddressFormatting.h"
#include "textrules/Placeholders.h"

#include <QSet>
#include <algorithm>
#include <array>
#include <optional>

using namespace Qt::StringLiterals;

namespace {
const Regex& codeAndQuotedSpans()
{
    static const Regex regex(
        uR"((?s)```.*?```|`[^`\r\n]+`|"(?:[^"\\]|\\.)*"|“[^”]*”|「[^」]*」|『[^』]*』|(?<![A-Za-z0-9])'(?:[^'\\\r\n]|\\.)*'(?![A-Za-z0-9]))"_s);
    return regex;
}

// The characters a code or quoted span opens with.
constexpr QStringView quoteOpenings = u"`\"'“「『";

// Each literal pattern needs one of these characters; a text without them
// skips the pattern's scan.
bool mayMatch(size_t pattern, const QString& text)
{
    switch (pattern) {
    case 0:
        return std::any_of(text.begin(), text.end(), [](QChar c) { return quoteOpenings.contains(c); });
    case 1:
        return text.contains(u"://") || text.contains(u"www.", Qt::CaseInsensitive);
    case 2:
    case 3:
        return text.contains(u'.');
    case 4:
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    default:
        return text.contains(u'/') || text.contains(u'\\');
    }
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isNameCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || isAsciiDigit(c) || c == u'_' || c == u'-';
}

// Where the literal pattern `index` may begin, for the patterns most texts
// would otherwise have tried at every character; absent for the others.
// A dotted name starts a run of name characters right before a dot; a file
// name starts in the run of word characters before a dot (any character
// outside ASCII counts as one of them, and may precede a start); a number
// starts at a digit or a sign before one; a path at a slash, "~/" or a
// drive letter.
std::optional<std::vector<qsizetype>> literalStarts(size_t index, const QString& text)
{
    std::vector<qsizetype> starts;
    switch (index) {
    case 0:
        // A code or quoted span opens with its quote: "'" alone is in every
        // contraction, so the engine would otherwise be tried at each
        // character of most transcripts.
        CandidateMatches::addPositionsOf(text, quoteOpenings, starts);
        return starts;
    case 1:
        // A URL opens "www." (no other character folds into a "w") or with
        // its scheme, a run of scheme characters right before "://"; a
        // letter outside ASCII may fold into one, so the run takes those
        // in too.
        for (qsizetype at = text.indexOf(u"www.", 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(u"www.", at + 1, Qt::CaseInsensitive))
            starts.push_back(at);
        for (qsizetype at = text.indexOf(u"://"); at >= 0; at = text.indexOf(u"://", at + 1)) {
            qsizetype run = at;
            while (run > 0
                   && (isNameCharacter(text[run - 1]) || text[run - 1] == u'+' || text[run - 1] == u'.'
                       || (text[run - 1].unicode() >= 0x80 && text[run - 1].isLetter())))
                --run;
            for (qsizetype q = run; q < at; ++q)
                starts.push_back(q);
        }
        break;
    case 2:
    case 3:
        for (qsizetype d = 1; d < text.size(); ++d) {
            if (text[d] != u'.')
                continue;
            qsizetype run = d;
            if (index == 2) {
                while (run > 0 && isNameCharacter(text[run - 1]))
                    --run;
                if (run < d)
                    starts.push_back(run);
                continue;
            }
            while (run > 0 && (isNameCharacter(text[run - 1]) || text[run - 1].unicode() >= 0x80))
                --run;
            for (qsizetype q = run; q < d; ++q) {
                if (q == run || text[q - 1].unicode() >= 0x80)
                    starts.push_back(q);
            }
        }
        break;
    case 4:
        for (qsizetype p = 0; p < text.size(); ++p) {
            if (isAsciiDigit(text[p])
                || ((text[p] == u'+' || text[p] == u'-') && p + 1 < text.size() && isAsciiDigit(text[p + 1])))
                starts.push_back(p);
        }
        break;
    case 5:
        for (qsizetype p = 0; p < text.size(); ++p) {
            const QChar c = text[p];
            if (c == u'/' || (c == u'~' && p + 1 < text.size() && text[p + 1] == u'/')
                || (((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) && p + 2 < text.size() && text[p + 1] == u':'
                    && text[p + 2] == u'\\'))
                starts.push_back(p);
        }
        break;
    default:
        return std::nullopt;
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

const std::array<const Regex*, 6>& literalPatterns()
{
    static const Regex urls(uR"((?i)(?<![a-z0-9+.-])(?:[a-z][a-z0-9+.-]*://|www\.)[^\s<>"`，。！？；：）」』]+)"_s);
    static const Regex dottedNames(
        uR"((?<![A-Za-z0-9_-])[A-Za-z0-9_-]+(?:\.[A-Za-z0-9_-]+)+(?:/[^\s<>"`，。！？；：）」』]*)?)"_s);
    static const Regex fileNames(
        uR"((?<![\p{L}\p{N}_-])[\p{L}\p{N}_-]+\.(?:swift|py|js|ts|tsx|jsx|json|md|txt|csv|pdf|html|css|sh)\b)"_s);
    static const Regex numbers(uR"((?<![0-9])[+-]?[0-9]+(?:[.,:/-][0-9]+)+)"_s);
    static const Regex paths(uR"((?:~?/|[A-Za-z]:\\)[^\s<>"`，。！？；：）」』]+)"_s);
    static const std::array<const Regex*, 6> patterns{
        &codeAndQuotedSpans(), &urls, &dottedNames, &fileNames, &numbers, &paths};
    return patterns;
}

const Regex& timeFilter()
{
    static const Regex regex(u"^[0-9]{1,2}:[0-9]{2}$"_s);
    return regex;
}

const Regex& numberFilter()
{
    static const Regex regex(u"^[+-]?[0-9]+(?:[.,:/-][0-9]+)+$"_s);
    return regex;
}

bool isExcluded(const QString& literal)
{
    static const QSet<QString> excluded{u"a.m"_s, u"p.m"_s, u"e.g"_s, u"i.e"_s, u"u.s"_s, u"a.k.a"_s, u"etc"_s};
    return excluded.contains(literal.toLower());
}

QString strippedTrailingPunctuation(QString value)
{
    while (value.size() >= 2 && QStringView(u".,;:!?)").contains(value.back()))
        value.chop(1);
    return value;
}

QStringList comparableValues(const QString& text)
{
    QStringList out;
    for (const auto& r : DictationPunctuation::literalRanges(text)) {
        const QString value = strippedTrailingPunctuation(text.mid(r.start, r.length));
        if (isExcluded(value) || timeFilter().matches(value) || numberFilter().matches(value))
            continue;
        out << value;
    }
    return out;
}

struct ComparableLiterals {
    QStringList original;
    QStringList proposed;
};

// A rewrite may put quotes or backticks around a literal of the source
// without that counting as a change.
ComparableLiterals comparableLiterals(const QString& source, const QString& proposedText)
{
    static const std::array<std::pair<QStringView, QStringView>, 6> quotePairs{
        {{u"\"", u"\""}, {u"“", u"”"}, {u"'", u"'"}, {u"`", u"`"}, {u"「", u"」"}, {u"『", u"』"}}};
    ComparableLiterals out;
    out.original = comparableValues(source);
    const QSet<QString> known(out.original.begin(), out.original.end());
    for (QString value : comparableValues(proposedText)) {
        for (const auto& [open, close] : quotePairs) {
            if (value.size() > 2 && value.startsWith(open) && value.endsWith(close)) {
                QString inside = value.mid(open.size(), value.size() - open.size() - close.size());
                while (!inside.isEmpty() && (inside.front() == u' ' || inside.front() == u'\t'))
                    inside.remove(0, 1);
                while (!inside.isEmpty() && (inside.back() == u' ' || inside.back() == u'\t'))
                    inside.chop(1);
                inside = strippedTrailingPunctuation(inside);
                if (known.contains(inside)) {
                    value = inside;
                    break;
                }
            }
        }
        out.proposed << value;
    }
    return out;
}

std::optional<QChar> fullWidth(QChar c)
{
    switch (c.unicode()) {
    case u',':
        return QChar(u'，');
    case u'.':
        return QChar(u'。');
    case u'?':
        return QChar(u'？');
    case u'!':
        return QChar(u'！');
    case u';':
        return QChar(u'；');
    case u':':
        return QChar(u'：');
    default:
        return std::nullopt;
    }
}

// Runs of ASCII marks turned full width where they follow Han text (or,
// for soft marks, lead into it). A scan over the user-perceived characters
// as views of the text: a transcript has thousands of them and no copy of
// each is needed.
QString fullWidthRuns(const QString& text)
{
    const auto isMarkCharacter = [](QChar c) { return fullWidth(c).has_value(); };
    if (std::none_of(text.begin(), text.end(), isMarkCharacter))
        return text;
    const CharacterBoundaries boundaries(text);
    const std::vector<qsizetype>& starts = boundaries.starts();
    const qsizetype n = boundaries.simple() ? text.size() : static_cast<qsizetype>(starts.size()) - 1;
    const auto character = [&](qsizetype k) {
        if (boundaries.simple())
            return QStringView(text).mid(k, 1);
        const auto at = static_cast<size_t>(k);
        return QStringView(text).mid(starts[at], starts[at + 1] - starts[at]);
    };
    const auto isMark = [&](qsizetype k) {
        const QStringView c = character(k);
        return c.size() == 1 && isMarkCharacter(c[0]);
    };
    const auto isSpaceOrTab = [&](qsizetype k) {
        const QStringView c = character(k);
        return c.size() == 1 && (c[0] == u' ' || c[0] == u'\t');
    };
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < n) {
        if (!isMark(i)) {
            out += character(i++);
            continue;
        }
        qsizetype j = i;
        bool hasPeriod = false;
        bool onlySoftMarks = true; // , ; :
        while (j < n && isMark(j)) {
            const QChar c = character(j)[0];
            hasPeriod = hasPeriod || c == u'.';
            onlySoftMarks = onlySoftMarks && (c == u',' || c == u';' || c == u':');
            ++j;
        }
        bool convert = false;
        if (!(j - i >= 2 && hasPeriod)) {
            qsizetype p = i - 1;
            while (p >= 0 && isSpaceOrTab(p))
                --p;
            qsizetype q = j;
            while (q < n && isSpaceOrTab(q))
                ++q;
            convert = (p >= 0 && Ideographs::isHan(character(p)))
                || (onlySoftMarks && q < n && Ideographs::isHan(character(q)));
        }
        for (qsizetype k = i; k < j; ++k) {
            const QChar c = character(k)[0];
            out += convert ? *fullWidth(c) : c;
        }
        i = j;
    }
    return out;
}
}

namespace DictationPunctuation {
namespace {
// The analyses behind the memos of the public entries.
std::vector<Regex::Range> foundLiteralRanges(const QString& text);
QString writtenAddresses(const QString& text);
QString literalsBlanked(const QString& text);
}

std::vector<Regex::Range> literalRanges(const QString& text)
{
    // Every guard asks this of the transcript and of the output.
    thread_local TextMemo<std::vector<Regex::Range>> memo;
    return memo.get(text, [&] { return foundLiteralRanges(text); });
}

namespace {
std::vector<Regex::Range> foundLiteralRanges(const QString& text)
{
    std::vector<Regex::Range> found = EmailAddressFormatting::ranges(text);
    for (size_t i = 0; i < literalPatterns().size(); ++i) {
        if (!mayMatch(i, text))
            continue;
        const auto starts = literalStarts(i, text);
        const auto matches = starts ? CandidateMatches::at(*literalPatterns()[i], text, *starts)
                                    : literalPatterns()[i]->allMatches(text);
        for (const auto& m : matches)
            found.push_back(m.range);
    }
    std::stable_sort(found.begin(), found.end(), [](const Regex::Range& a, const Regex::Range& b) {
        return a.start != b.start ? a.start < b.start : a.length > b.length;
    });
    std::vector<Regex::Range> merged;
    for (const auto& r : found) {
        if (!merged.empty() && r.start < merged.back().end()) {
            const qsizetype end = std::max(merged.back().end(), r.end());
            merged.back().length = end - merged.back().start;
        } else {
            merged.push_back(r);
        }
    }
    return merged;
}
}

QString preservingLiterals(const QString& text, const std::function<QString(const QString&)>& transform)
{
    return Placeholders::preserving(text, literalRanges(text), u"XQLITERAL"_s, transform);
}

QString formatSpokenAddresses(const QString& text)
{
    thread_local TextMemo<QString> memo;
    return memo.get(text, [&] { return writtenAddresses(text); });
}

namespace {
QString writtenAddresses(const QString& text)
{
    std::vector<qsizetype> openings;
    CandidateMatches::addPositionsOf(text, quoteOpenings, openings);
    const auto spans = CandidateMatches::at(codeAndQuotedSpans(), text, openings);
    if (spans.empty())
        return EmailAddressFormatting::format(text);
    QString out;
    qsizetype cursor = 0;
    for (const auto& m : spans) {
        out += EmailAddressFormatting::format(text.mid(cursor, m.range.start - cursor));
        out += QStringView(text).mid(m.range.start, m.range.length);
        cursor = m.range.end();
    }
    out += EmailAddressFormatting::format(text.mid(cursor));
    return out;
}
}

bool preservesLiterals(const QString& source, const QString& proposed)
{
    auto lists = comparableLiterals(source, proposed);
    std::sort(lists.original.begin(), lists.original.end());
    std::sort(lists.proposed.begin(), lists.proposed.end());
    return lists.original == lists.proposed;
}

LiteralDifferences literalDifferences(const QString& source, const QString& proposed)
{
    auto lists = comparableLiterals(source, proposed);
    LiteralDifferences out;
    QStringList remaining = lists.proposed;
    for (const QString& literal : lists.original) {
        if (!remaining.removeOne(literal))
            out.missing << literal;
    }
    out.added = remaining;
    return out;
}

QString proseWithoutLiterals(const QString& text)
{
    thread_local TextMemo<QString> memo;
    return memo.get(text, [&] { return literalsBlanked(text); });
}

namespace {
QString literalsBlanked(const QString& text)
{
    const auto ranges = literalRanges(text);
    if (ranges.empty())
        return text;
    const CharacterBoundaries boundaries(text);
    // The ranges are sorted and apart: the text is copied once around them
    // (replacing each in place moved the rest of a long text every time).
    QString out;
    out.reserve(text.size());
    qsizetype cursor = 0;
    for (const auto& range : ranges) {
        if (!boundaries.isBoundary(range.start) || !boundaries.isBoundary(range.end()))
            continue;
        out += QStringView(text).sliced(cursor, range.start - cursor);
        out += u' ';
        cursor = range.end();
    }
    out += QStringView(text).sliced(cursor);
    return out;
}
}

QString normalizeChinese(const QString& text)
{
    // A mark converts only next to Han text; every Han character lies at or
    // above U+2E80 (supplementary ones as surrogates), so text without such
    // code units has nothing to convert.
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x2E80; }))
        return text;
    return preservingLiterals(text, fullWidthRuns);
}
}
