#include "textrules/EmailAddressFormatting.h"

#include "textrules/CandidateMatches.h"
#include "textrules/CharacterBoundaries.h"
#include "textrules/Placeholders.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <optional>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

using namespace Qt::StringLiterals;

namespace {
const Regex& addressPattern()
{
    static const Regex regex(
        uR"((?<![A-Za-z0-9._%+\-])(?:[A-Za-z0-9!#$%&'*+/=?^_`\{\|\}~\-]+(?:\.[A-Za-z0-9!#$%&'*+/=?^_`\{\|\}~\-]+)*|"(?:[^"\\\r\n]|\\[^\r\n])+")@(?:[A-Za-z0-9](?:[A-Za-z0-9\-]*[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9\-]*[A-Za-z0-9])?)+|\[[^\]\r\n]+\])(?![A-Za-z0-9_@\-]))"_s);
    return regex;
}

const Regex& separatorPattern()
{
    static const Regex regex(uR"(@|(?i)(?<![\p{L}\p{N}])(?:at|arobase|arobas)(?![\p{L}\p{N}])|艾特)"_s);
    return regex;
}

const Regex& cuePattern()
{
    static const Regex regex(
        uR"((?i)(?:\be-?mail(?:\s+address)?\b|\bcourriel\b|\badresse\s+(?:courriel|e-?mail)\b|邮箱|郵箱|电邮|電郵|邮件地址|郵件地址)(?:[ \t:：]*(?:is|to|at|est|是|为|為|地址))*[ \t:：]*$)"_s);
    return regex;
}

// What a spoken symbol word stands for.
const QHash<QString, QChar>& punctuation()
{
    static const QHash<QString, QChar> table{
        {u"dot"_s, u'.'},    {u"period"_s, u'.'},     {u"point"_s, u'.'}, {u"."_s, u'.'},      {u"点"_s, u'.'},
        {u"點"_s, u'.'},     {u"underscore"_s, u'_'}, {u"_"_s, u'_'},     {u"下划线"_s, u'_'}, {u"下劃線"_s, u'_'},
        {u"plus"_s, u'+'},   {u"+"_s, u'+'},          {u"加号"_s, u'+'},  {u"加號"_s, u'+'},   {u"dash"_s, u'-'},
        {u"hyphen"_s, u'-'}, {u"-"_s, u'-'},          {u"横杠"_s, u'-'},  {u"橫槓"_s, u'-'},
    };
    return table;
}

constexpr qsizetype sideWindow = 2048;
// Most separators are decided by the few words next to them, so they are
// first read in a narrow window; only when the words reach its edge is the
// full window read.
constexpr qsizetype narrowWindow = 256;
constexpr qsizetype cueWindow = 160;

// A token is a view into the window it was read from, which outlives it:
// most windows are read for a few tokens next to the separator, and a
// string of its own for each of a window's tokens was most of the cost.
struct Token {
    QStringView text;
    qsizetype start = 0;
    qsizetype end = 0;
    // A letter or digit said on its own, as in spelled-out dictation.
    bool isCharacter() const { return text.size() == 1 && text[0].unicode() < 0x80 && text[0].isLetterOrNumber(); }
    bool isSingleLetter() const { return text.size() == 1 && text[0].unicode() < 0x80 && text[0].isLetter(); }
    std::optional<QChar> symbol() const
    {
        const auto it = punctuation().constFind(text.toString().toLower());
        if (it == punctuation().constEnd())
            return std::nullopt;
        return *it;
    }
};

bool isAsciiAlnumUnit(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

bool isJoiner(char16_t c)
{
    return c == u'.' || c == u'_' || c == u'+' || c == u'-';
}

// The tokens `tokenRanges` finds in ASCII text, read directly: a run of
// letters and digits joined by single ".", "_", "+" or "-" marks, or one
// such mark alone.
std::vector<Token> asciiTokens(const QString& window)
{
    std::vector<Token> out;
    const qsizetype n = window.size();
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = window[i].unicode();
        if (isJoiner(c)) {
            out.push_back({QStringView(window).sliced(i, 1), i, i + 1});
            ++i;
            continue;
        }
        if (!isAsciiAlnumUnit(c)) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < n && isAsciiAlnumUnit(window[i].unicode()))
            ++i;
        while (i + 1 < n && isJoiner(window[i].unicode()) && isAsciiAlnumUnit(window[i + 1].unicode())) {
            i += 2;
            while (i < n && isAsciiAlnumUnit(window[i].unicode()))
                ++i;
        }
        out.push_back({QStringView(window).sliced(start, i - start), start, i});
    }
    return out;
}

// The tokens view the window: it must outlive them.
std::vector<Token> tokens(const QString&& window) = delete;
std::vector<Token> tokens(const QString& window)
{
    if (std::all_of(window.begin(), window.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return asciiTokens(window);
    std::vector<Token> out;
    for (const auto& r : EmailAddressFormatting::tokenRanges(window))
        out.push_back({QStringView(window).sliced(r.start, r.length), r.start, r.end()});
    return out;
}

// Only spaces and tabs (or nothing) between two positions of a window.
bool blank(const QString& window, qsizetype from, qsizetype to)
{
    if (from > to)
        return false;
    for (qsizetype i = from; i < to; ++i) {
        if (window[i] != u' ' && window[i] != u'\t')
            return false;
    }
    return true;
}

bool isAsciiAlnum(QChar c)
{
    return c.unicode() < 0x80 && c.isLetterOrNumber();
}

struct DomainPart {
    QString value;
    qsizetype end = 0;
    size_t next = 0;
    bool spelled = false;
};

DomainPart domainPart(const std::vector<Token>& a, const QString& after, size_t k)
{
    DomainPart part{a[k].text.toString(), a[k].end, k + 1, false};
    if (a[k].text.toString().toLower() == u"g" && k + 1 < a.size() && a[k + 1].text.toString().toLower() == u"mail"
        && blank(after, a[k].end, a[k + 1].start)) {
        part.value = u"gmail"_s;
        part.end = a[k + 1].end;
        part.next = k + 2;
    } else if (a[k].isCharacter()) {
        while (part.next < a.size() && a[part.next].isCharacter() && blank(after, part.end, a[part.next].start)) {
            part.value += a[part.next].text;
            part.end = a[part.next].end;
            ++part.next;
            part.spelled = true;
        }
    }
    const QString lower = part.value.toLower();
    if (lower == u"g-mail")
        part.value = u"gmail"_s;
    else if (lower.startsWith(u"g-mail."))
        part.value = u"gmail"_s + part.value.mid(6);
    return part;
}

// A full stop attached to the label before it that ends a sentence.
bool isSentencePeriod(const Token& token, const QString& after, qsizetype currentEnd)
{
    return token.text == u"." && token.start == currentEnd && (token.end == after.size() || after[token.end].isSpace());
}

bool validDomain(const QString& domain)
{
    const QStringList labels = domain.split(u'.');
    if (labels.size() < 2 || domain.size() > 253)
        return false;
    for (const QString& label : labels) {
        if (label.isEmpty() || label.size() > 63 || label.startsWith(u'-') || label.endsWith(u'-'))
            return false;
        for (const QChar c : label) {
            if (!isAsciiAlnum(c) && c != u'-')
                return false;
        }
    }
    const QString& top = labels.last();
    if (top.size() < 2)
        return false;
    return std::all_of(top.begin(), top.end(), [](QChar c) { return c.unicode() < 0x80 && c.isLetter(); });
}

// The characters of an unquoted local part ("atext" and the dot).
bool isLocalPartCharacter(QChar c)
{
    return c.unicode() < 0x80 && (isAsciiAlnum(c) || c == u'.' || QStringView(u"!#$%&'*+/=?^_`{|}~-").contains(c));
}

// Every position where an address may begin: a quoted local part starts at
// a double quote; an unquoted one runs unbroken up to an "@", and begins
// where its run begins or right after a character the pattern's lookbehind
// allows before it.
std::vector<qsizetype> addressStarts(const QString& text)
{
    std::vector<qsizetype> starts;
    for (qsizetype p = 0; p < text.size(); ++p) {
        if (text[p] == u'"') {
            starts.push_back(p);
            continue;
        }
        if (text[p] != u'@')
            continue;
        qsizetype run = p;
        while (run > 0 && isLocalPartCharacter(text[run - 1]))
            --run;
        if (run == p)
            continue;
        starts.push_back(run);
        for (qsizetype q = run + 1; q < p; ++q) {
            if (QStringView(u"!#$&'*/=?^`{|}~").contains(text[q - 1]))
                starts.push_back(q);
        }
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

struct Replacement {
    Regex::Range range;
    QString address;
};

bool overlaps(const Regex::Range& a, const Regex::Range& b)
{
    return a.start < b.end() && b.start < a.end();
}

// The written address for one separator, when the words around it leave no
// doubt; the numbered steps follow the order the checks must run in.
// `span` is the width read on each side; `edge` is set when the answer might
// differ in the full windows (the words reached a narrowed window's edge).
std::optional<Replacement> candidateAt(const QString& text, const CharacterBoundaries& boundaries,
                                       const Regex::Match& separator, qsizetype span, bool& edge)
{
    const qsizetype location = separator.range.start;
    const auto windowStart
        = [&](qsizetype width) { return location <= width ? 0 : boundaries.startOfCharacterAt(location - width); };
    const auto windowLimit = [&](qsizetype width) {
        qsizetype limit = std::min<qsizetype>(separator.range.end() + width, text.size());
        if (limit < text.size())
            limit = boundaries.startOfCharacterAt(limit);
        return limit;
    };
    const qsizetype start = windowStart(span);
    const qsizetype limit = windowLimit(span);
    const bool cutBefore = start > windowStart(sideWindow);
    const bool cutAfter = limit < windowLimit(sideWindow);
    const QString before = text.mid(start, location - start);
    const QString after = text.mid(separator.range.end(), limit - separator.range.end());

    const auto t = tokens(before);
    const auto a = tokens(after);
    if ((cutBefore && t.size() <= 1) || (cutAfter && a.size() <= 1)) {
        edge = true;
        return std::nullopt;
    }
    if (t.empty() || a.empty() || !blank(before, t.back().end, before.size()) || !blank(after, 0, a.front().start))
        return std::nullopt;

    // User name, read backwards.
    const Token& last = t.back();
    if (last.symbol() && last.text.size() == 1)
        return std::nullopt;
    const QString separatorText = separator.captured(text).toLower();
    const bool frenchSeparator = separatorText == u"arobase" || separatorText == u"arobas";
    QString name = last.text.toString();
    int spelled = last.isCharacter() ? 1 : 0;
    bool previousIsChar = last.isCharacter();
    qsizetype first = static_cast<qsizetype>(t.size()) - 1;
    qsizetype i = first - 1;
    bool stopped = false;
    while (i >= 0) {
        const Token& token = t[i];
        if (!blank(before, token.end, t[first].start)) {
            stopped = true;
            break;
        }
        if (const auto symbol = token.symbol(); symbol && i >= 1) {
            if (token.text.toString().toLower() == u"point" && !frenchSeparator && !(t[i - 1].isCharacter() && previousIsChar)) {
                stopped = true;
                break;
            }
            const Token& p = t[i - 1];
            if (p.symbol() || !blank(before, p.end, token.start)) {
                stopped = true;
                break;
            }
            name = p.text.toString() + *symbol + name;
            previousIsChar = p.isCharacter();
            spelled += p.isCharacter() ? 1 : 0;
            first = i - 1;
            i -= 2;
        } else if (previousIsChar && token.isCharacter()) {
            name = token.text.toString() + name;
            ++spelled;
            first = i;
            --i;
        } else {
            stopped = true;
            break;
        }
    }
    // The walk looked at tokens down to one before where it stopped.
    if (cutBefore && std::max<qsizetype>(0, std::min(first, i) - 1) == 0) {
        edge = true;
        return std::nullopt;
    }
    if (stopped && first >= 1 && t[first - 1].isSingleLetter() && blank(before, t[first - 1].end, t[first].start))
        return std::nullopt;

    // Domain, read forwards.
    DomainPart part = domainPart(a, after, 0);
    QString domain = part.value;
    while (part.next + 1 < a.size()) {
        const Token& dot = a[part.next];
        const Token& label = a[part.next + 1];
        const auto dotSymbol = dot.symbol();
        if (!dotSymbol || *dotSymbol != u'.' || label.symbol() || !blank(after, part.end, dot.start)
            || !blank(after, dot.end, label.start) || isSentencePeriod(dot, after, part.end))
            break;
        const DomainPart nextPart = domainPart(a, after, part.next + 1);
        domain += u'.' + nextPart.value;
        part.end = nextPart.end;
        part.next = nextPart.next;
        part.spelled = nextPart.spelled;
    }

    // The domain walk looked at tokens up to one past where it stopped.
    if (cutAfter && part.next + 2 >= a.size()) {
        edge = true;
        return std::nullopt;
    }
    if (!validDomain(domain) || name.size() > 64)
        return std::nullopt;
    if (part.spelled && part.next < a.size() && !isSentencePeriod(a[part.next], after, part.end)
        && a[part.next].start >= part.end && blank(after, part.end, a[part.next].start))
        return std::nullopt;
    if (start > 0 && t[first].start == 0)
        return std::nullopt;
    if (limit < text.size() && part.end == after.size())
        return std::nullopt;

    const qsizetype candidateStart = start + t[first].start;
    const qsizetype candidateEnd = separator.range.end() + part.end;
    const QString beforeContext = text.mid(std::max<qsizetype>(0, candidateStart - cueWindow),
                                           candidateStart - std::max<qsizetype>(0, candidateStart - cueWindow));
    if (!beforeContext.isEmpty()) {
        const QChar c = beforeContext.back();
        if (isAsciiAlnum(c) || QStringView(u"._%+-@").contains(c))
            return std::nullopt;
    }
    const QString afterContext = text.mid(candidateEnd, 2);
    if (afterContext.size() == 2 && afterContext[0] == u'.'
        && (isAsciiAlnum(afterContext[1]) || afterContext[1] == u'.'))
        return std::nullopt;

    const bool nameHasSymbol
        = std::any_of(name.begin(), name.end(), [](QChar c) { return QStringView(u"._+-").contains(c); });
    if (!(nameHasSymbol || spelled >= 2 || separator.captured(text) == u"@" || cuePattern().contains(beforeContext)))
        return std::nullopt;

    const QString address = name.toLower() + u'@' + domain.toLower();
    if (EmailAddressFormatting::addresses(address) != QStringList{address})
        return std::nullopt;
    return Replacement{{candidateStart, candidateEnd - candidateStart}, address};
}
}

namespace EmailAddressFormatting {

QString recognitionHint()
{
    return u"Email addresses may be dictated letter by letter. Keep every letter and digit, including repeats. In a clearly dictated address, at/艾特 means @ and dot/点 means a dot; preserve plus tags, hyphens and underscores. Gmail is the provider name. Never guess missing characters or an unspoken domain."_s;
}

QString cleanupRule()
{
    return u"Preserve existing email addresses character-for-character, including case, repeated characters, dots, plus tags and underscores. In an explicitly dictated email address, join individually spelled letters and render spoken at/艾特 as @ and dot/点 as . only when the full domain was spoken. Example: email is J D O E at gmail dot com → email is jdoe@gmail.com. Never infer missing letters, a provider or .com. Ordinary prose containing at, dot, or acronyms stays prose."_s;
}

std::vector<Regex::Range> ranges(const QString& text)
{
    std::vector<Regex::Range> out;
    if (!text.contains(u'@'))
        return out;
    for (const auto& m : CandidateMatches::at(addressPattern(), text, addressStarts(text))) {
        const QString address = m.captured(text);
        if (address.toUtf8().size() > 254)
            continue;
        if (address.lastIndexOf(u'@') > 64)
            continue;
        out.push_back(m.range);
    }
    return out;
}

QStringList addresses(const QString& text)
{
    QStringList out;
    for (const auto& r : ranges(text))
        out << text.mid(r.start, r.length);
    return out;
}

bool preservesAddresses(const QString& source, const QString& result)
{
    QStringList a = addresses(source);
    QStringList b = addresses(result);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

namespace {
// A character of a spelled word: a Latin letter, a combining mark or an
// ASCII digit, by the engine's own character data.
bool isWordScalar(char32_t c)
{
    if (c < 0x80)
        return isAsciiAlnumUnit(static_cast<char16_t>(c));
    if ((U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_M_MASK) != 0)
        return true;
    UErrorCode status = U_ZERO_ERROR;
    return uscript_getScript(static_cast<UChar32>(c), &status) == USCRIPT_LATIN && U_SUCCESS(status);
}

constexpr std::array<QStringView, 8> chineseSymbolWords{u"下划线", u"下劃線", u"加号", u"加號",
                                                        u"横杠",   u"橫槓",   u"点",   u"點"};
}

// Read as the pattern "[\p{Latin}\p{M}0-9]+(?:[._+\-][\p{Latin}\p{M}0-9]+)*|
// [._+\-]|" followed by the Chinese symbol words would find them, without
// the engine: a window outside ASCII is read for every separator.
std::vector<Regex::Range> tokenRanges(const QString& window)
{
    std::vector<Regex::Range> out;
    const qsizetype n = window.size();
    // The scalar at `at` and its width; an unpaired surrogate is a scalar
    // of its own, as the engine reads it.
    const auto scalarAt = [&](qsizetype at, qsizetype& width) -> char32_t {
        width = 1;
        if (window[at].isHighSurrogate() && at + 1 < n && window[at + 1].isLowSurrogate()) {
            width = 2;
            return QChar::surrogateToUcs4(window[at], window[at + 1]);
        }
        return window[at].unicode();
    };
    const auto wordRunEnd = [&](qsizetype at) {
        qsizetype width = 1;
        while (at < n && isWordScalar(scalarAt(at, width)))
            at += width;
        return at;
    };
    qsizetype i = 0;
    while (i < n) {
        qsizetype width = 1;
        if (isWordScalar(scalarAt(i, width))) {
            const qsizetype start = i;
            i = wordRunEnd(i);
            // A joiner belongs to the word only when a word character follows.
            while (i + 1 < n && isJoiner(window[i].unicode()) && isWordScalar(scalarAt(i + 1, width)))
                i = wordRunEnd(i + 1);
            out.push_back({start, i - start});
            continue;
        }
        if (isJoiner(window[i].unicode())) {
            out.push_back({i, 1});
            ++i;
            continue;
        }
        // Every Chinese symbol word opens with one of these.
        switch (window[i].unicode()) {
        case u'下':
        case u'加':
        case u'横':
        case u'橫':
        case u'点':
        case u'點':
            break;
        default:
            i += width;
            continue;
        }
        const QStringView rest = QStringView(window).sliced(i);
        const auto word = std::find_if(chineseSymbolWords.begin(), chineseSymbolWords.end(),
                                       [&](QStringView w) { return rest.startsWith(w); });
        if (word != chineseSymbolWords.end()) {
            out.push_back({i, word->size()});
            i += word->size();
            continue;
        }
        i += width;
    }
    return out;
}

QString format(const QString& text)
{
    // A separator opens with "@", the "a" of a spoken word (no other
    // character folds into it) or "艾".
    std::vector<qsizetype> openings;
    CandidateMatches::addPositionsOf(text, u"@aA艾", openings);
    const auto separators = CandidateMatches::at(separatorPattern(), text, openings);
    if (separators.empty())
        return text;
    const auto existing = ranges(text);
    const CharacterBoundaries boundaries(text);
    std::vector<Replacement> replacements;
    size_t u = 0;
    for (const auto& separator : separators) {
        while (u < existing.size() && existing[u].end() <= separator.range.start)
            ++u;
        if (u < existing.size() && overlaps(existing[u], separator.range))
            continue;
        bool edge = false;
        auto candidate = candidateAt(text, boundaries, separator, narrowWindow, edge);
        if (edge)
            candidate = candidateAt(text, boundaries, separator, sideWindow, edge);
        if (!candidate)
            continue;
        if ((u < existing.size() && overlaps(candidate->range, existing[u]))
            || (u >= 1 && overlaps(candidate->range, existing[u - 1])))
            continue;
        if (!replacements.empty() && candidate->range.start < replacements.back().range.end())
            continue;
        replacements.push_back(std::move(*candidate));
    }
    if (replacements.empty())
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype cursor = 0;
    for (const auto& r : replacements) {
        out += QStringView(text).mid(cursor, r.range.start - cursor);
        out += r.address;
        cursor = r.range.end();
    }
    out += QStringView(text).mid(cursor);
    return out;
}

QString preservingAddresses(const QString& text, const std::function<QString(const QString&)>& transform)
{
    return Placeholders::preserving(text, ranges(text), u"XQEMAIL"_s, transform);
}
}
