#include "layout/ParagraphLayout.h"

#include "core/text/Regex.h"
#include "layout/LayoutChars.h"
#include "layout/ParagraphLayoutTables.h"
#include "textrules/DictationPunctuation.h"
#include "textrules/ListPunctuation.h"

#include <QTextBoundaryFinder>

using namespace Qt::Literals::StringLiterals;
using namespace LayoutChars;

namespace {
bool isLatinTerminator(QChar c)
{
    return c == u'.' || c == u'!' || c == u'?';
}
bool isCjkTerminator(QChar c)
{
    return c == u'。' || c == u'！' || c == u'？';
}
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}
bool isOpening(QChar c)
{
    return c == u'“' || c == u'‘' || c == u'(';
}
bool opensQuotation(QChar c)
{
    return c == u'"' || c == u'“' || c == u'\'' || c == u'「' || c == u'『';
}

const Regex& spokenBreak()
{
    static const Regex r(
        uR"((?i)\n|\b(?:new|next) (?:paragraph|line)\b|下一段|新段落|另起一段|换行|換行|nouveau paragraphe|à la ligne)"_s);
    return r;
}

// The literal ranges, each shortened past trailing punctuation so a sentence
// end right after a literal still counts.
std::vector<Regex::Range> shortenedLiterals(const QString& text)
{
    auto ranges = DictationPunctuation::literalRanges(text);
    static const QString trailing = u".,;:!?)"_s;
    for (auto& r : ranges) {
        while (r.length > 1 && trailing.contains(text.at(r.end() - 1)))
            --r.length;
    }
    return ranges;
}

// Whether the word before the full stop at `stop` (from `start` on) is an
// abbreviation or a single letter.
bool abbreviationBefore(const QString& text, qsizetype start, qsizetype stop)
{
    qsizetype b = stop;
    while (b > start && !text.at(b - 1).isSpace())
        --b;
    const QString word = text.mid(b, stop - b).toLower();
    if (ParagraphLayoutTables::abbreviations().contains(word))
        return true;
    if (word.isEmpty())
        return false;
    const char32_t c = codePointAt(word, 0);
    return codePointLength(c) == word.size() && isLetter(c);
}

// A marker opens the text when it begins it and, unless it is Chinese, is not
// glued to a following letter.
bool markerOpens(QStringView lowered, const QString& marker)
{
    if (!lowered.startsWith(marker))
        return false;
    if (lowered.size() == marker.size() || containsIdeographic(marker))
        return true;
    return !isLetter(codePointAt(lowered, marker.size()));
}
}

namespace ParagraphLayout {

// A quotation that ends its sentence ("He said “stop.” Then he left."): the
// terminator lies inside the quoted literal, but only closing marks follow
// it there, so the sentence ends after the closing quote. Code spans and
// quotations that go on stay whole.
static bool endsQuotation(const QString& text, const Regex::Range& literal, qsizetype terminator)
{
    if (!opensQuotation(text.at(literal.start)))
        return false;
    for (qsizetype k = terminator + 1; k < literal.end(); ++k) {
        const QChar c = text.at(k);
        if (!isCloser(c) && !isLatinTerminator(c) && !isCjkTerminator(c))
            return false;
    }
    return true;
}

bool isCloser(QChar c)
{
    switch (c.unicode()) {
    case u'"':
    case u'\'':
    case u'”':
    case u'’':
    case u')':
    case u'）':
    case u'」':
    case u'』':
    case u']':
        return true;
    default:
        return false;
    }
}

const Regex& listItem()
{
    static const Regex r(uR"(^[\t ]*(?:[-•*]|[0-9]{1,2}[.)、]|[a-z][.)])[\t ]+)"_s);
    return r;
}

const Regex& greeting()
{
    static const Regex r(
        uR"((?i)^[\t ]*(?:hi|hey|hello|dear|good (?:morning|afternoon|evening)|bonjour|salut|coucou|你好|您好|嗨)\b[^.!?。！？]{0,40}[,，:：!！]?[\t ]*$)"_s);
    return r;
}

QStringList split(const QString& text)
{
    QStringList pieces;
    const auto literals = shortenedLiterals(text);
    std::size_t literal = 0;
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        while (literal < literals.size() && literals[literal].end() <= i)
            ++literal;
        const QChar c = text.at(i);
        const bool terminator = isCjkTerminator(c) || isLatinTerminator(c);
        const bool inLiteral = literal < literals.size() && literals[literal].start <= i
            && !(terminator && endsQuotation(text, literals[literal], i));
        if (inLiteral || !terminator) {
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        if (isCjkTerminator(c)) {
            while (j < n && (isCloser(text.at(j)) || isCjkTerminator(text.at(j))))
                ++j;
            while (j < n && isBlank(text.at(j)))
                ++j;
            pieces << text.mid(start, j - start);
            start = i = j;
            continue;
        }
        while (j < n && (isCloser(text.at(j)) || isLatinTerminator(text.at(j))))
            ++j;
        qsizetype k = j;
        while (k < n && isBlank(text.at(k)))
            ++k;
        bool ends = k > j && k < n;
        if (ends) {
            const char32_t next = codePointAt(text, k);
            ends = isUpperCase(next) || QChar::isNumber(next) || isCloser(text.at(k)) || isOpening(text.at(k))
                || isIdeographic(next);
        }
        if (ends && c == u'.' && abbreviationBefore(text, start, i))
            ends = false;
        if (!ends) {
            ++i;
            continue;
        }
        pieces << text.mid(start, k - start);
        start = i = k;
    }
    if (start < n)
        pieces << text.mid(start);
    pieces.removeIf([](const QString& p) { return trimmedBlanks(p).isEmpty(); });
    return pieces;
}

// Units that always form a character of their own (nothing joins them
// into a longer grapheme and they are not surrogates): Latin, general and
// CJK punctuation, full-width forms and the common ideographs. A text made
// only of these needs no grapheme walk.
static bool standsAlone(char16_t u)
{
    return (u < 0x0300 && u != u'\r') || (u >= 0x2010 && u <= 0x2027) || (u >= 0x2030 && u <= 0x205E)
        || (u >= 0x3000 && u <= 0x3029) || (u >= 0x3030 && u <= 0x303F) || (u >= 0x3400 && u <= 0x4DBF)
        || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF01 && u <= 0xFF60);
}

int weightedLength(const QString& text)
{
    int length = 0;
    bool simple = true;
    for (const QChar c : text) {
        if (!standsAlone(c.unicode())) {
            simple = false;
            break;
        }
        length += isIdeographic(c.unicode()) ? 3 : 1;
    }
    if (simple)
        return length;
    length = 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype from = 0;
    for (qsizetype to = finder.toNextBoundary(); to > 0; to = finder.toNextBoundary()) {
        length += containsIdeographic(QStringView(text).mid(from, to - from)) ? 3 : 1;
        from = to;
    }
    return length;
}

bool isLong(const QString& text)
{
    const int w = weightedLength(text);
    return w > minimumLength || (w >= minimumLengthForSentenceCount && split(text).size() >= minimumSentences);
}

bool startsWithMarker(const QString& sentence)
{
    const QString lowered = trimmedBlanks(sentence).toString().toLower();
    for (const QString& marker : ParagraphLayoutTables::discourseMarkers()) {
        if (markerOpens(lowered, marker))
            return true;
    }
    if (!lowered.startsWith(u"and "_s))
        return false;
    const QStringView rest = QStringView(lowered).mid(4);
    for (const QString& marker : ParagraphLayoutTables::andMarkers()) {
        if (markerOpens(rest, marker))
            return true;
    }
    return false;
}

bool startsWithRequest(const QString& sentence)
{
    QString lowered = trimmedBlanks(sentence).toString().toLower();
    lowered.replace(u'’', u'\'');
    QStringView rest(lowered);
    for (const QString& connector : ParagraphLayoutTables::requestConnectors()) {
        if (rest.startsWith(connector)) {
            rest = rest.mid(connector.size());
            break;
        }
    }
    for (const QString& marker : ParagraphLayoutTables::requestMarkers()) {
        if (rest.startsWith(marker) && (rest.size() == marker.size() || !isLetter(codePointAt(rest, marker.size()))))
            return true;
    }
    return false;
}

bool hasSpokenBreak(const QString& transcript)
{
    return spokenBreak().contains(transcript);
}

QString separatingListIntro(const QString& text)
{
    if (!text.contains(u'\n'))
        return text;
    QStringList lines = text.split(u'\n');
    const auto isItem = &ListPunctuation::isItem;
    std::vector<qsizetype> intros;
    for (qsizetype i = 0; i < lines.size();) {
        if (!isItem(lines[i])) {
            ++i;
            continue;
        }
        for (qsizetype b = i - 1; b >= 0; --b) {
            if (!isBlankLine(lines[b])) {
                intros.push_back(b);
                break;
            }
        }
        while (i < lines.size() && isItem(lines[i]))
            ++i;
    }
    for (auto it = intros.rbegin(); it != intros.rend(); ++it) {
        QString& line = lines[*it];
        const QStringView trimmed = trimmedBlanks(line);
        if (trimmed.isEmpty() || !(trimmed.endsWith(u':') || trimmed.endsWith(u'：')))
            continue;
        if (isItem(line) || greeting().contains(line))
            continue;
        const QStringList sentences = split(line);
        if (sentences.size() < 2)
            continue;
        QString head;
        for (qsizetype s = 0; s + 1 < sentences.size(); ++s)
            head += sentences[s];
        line = trailingBlanksRemoved(head).toString() + u"\n\n"_s + sentences.last();
    }
    return lines.join(u'\n');
}
}
