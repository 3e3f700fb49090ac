// Short words that carry the speaker's stance (a negation, "also", "only",
// a hedge, "please", the "okay" that opens a reply) and number words
// written as digits: a content-word guard rarely notices such losses.
#include "textrules/RewriteChecks.h"

#include "textrules/CharacterBoundaries.h"
#include "textrules/DictationPunctuation.h"
#include "textrules/MeaningGuard.h"
#include "textrules/SpokenNumbers.h"
#include "textrules/UnicodeScalars.h"

#include <QHash>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace RewriteVerification {
namespace {

struct StickyGroup {
    QString label;
    Regex spoken;
    int spokenGroup = 0;
    Regex kept;
};

Regex phrase(const QStringList& phrases)
{
    QStringList parts;
    for (QString p : phrases)
        parts.append(p.replace(u"'"_s, u"['’]"_s).replace(u" "_s, u"\\s+"_s));
    return Regex(u"(?i)(?<![\\p{L}\\p{N}'’])(?:"_s + parts.join(u'|') + u")(?![\\p{L}\\p{N}])"_s);
}

const std::vector<StickyGroup>& stickyGroups()
{
    static const std::vector<StickyGroup> groups = [] {
        const auto row = [](const QString& label, const QStringList& spoken, const QStringList& kept) {
            return StickyGroup{label, phrase(spoken), 0, phrase(kept)};
        };
        std::vector<StickyGroup> g;
        g.push_back(row(u"also"_s, {u"also"_s}, {u"also"_s, u"as well"_s, u"additionally"_s, u"plus"_s}));
        g.push_back(row(u"too"_s, {u"too"_s}, {u"too"_s, u"as well"_s}));
        g.push_back(row(u"only"_s, {u"only"_s}, {u"only"_s, u"just"_s, u"solely"_s, u"alone"_s}));
        g.push_back(row(u"still"_s, {u"still"_s}, {u"still"_s}));
        g.push_back({u"negation"_s, Regex(u"(?i)(?<![\\p{L}])(?:not|cannot|\\p{L}+n['’]t)(?![\\p{L}])"_s), 0,
                     Regex(u"(?i)(?<![\\p{L}])(?:not|cannot|never|no|none|nothing|nobody|neither|nor|without|"
                           "\\p{L}+n['’]t)(?![\\p{L}])"_s)});
        g.push_back(row(u"because"_s, {u"because"_s, u"'cause"_s, u"cuz"_s},
                        {u"because"_s, u"since"_s, u"cause"_s, u"due to"_s}));
        g.push_back(row(u"hedge"_s, {u"I think"_s}, {u"I think"_s, u"I thought"_s, u"I believe"_s}));
        g.push_back(row(u"hedge"_s, {u"I'd say"_s, u"I would say"_s}, {u"I'd say"_s, u"I would say"_s}));
        g.push_back(row(u"hedge"_s, {u"maybe"_s}, {u"maybe"_s, u"perhaps"_s, u"might"_s, u"possibly"_s, u"may"_s}));
        g.push_back(row(u"hedge"_s, {u"probably"_s}, {u"probably"_s, u"likely"_s}));
        g.push_back(row(u"hedge"_s, {u"honestly"_s}, {u"honestly"_s, u"honest"_s, u"frankly"_s, u"truthfully"_s}));
        g.push_back(row(u"please"_s, {u"please"_s}, {u"please"_s}));
        g.push_back(row(
            u"rank"_s,
            {u"main question"_s, u"main thing"_s, u"main issue"_s, u"main problem"_s, u"key question"_s, u"biggest"_s,
             u"most important"_s, u"most importantly"_s},
            {u"main"_s, u"key"_s, u"biggest"_s, u"most important"_s, u"most importantly"_s, u"primary"_s, u"top"_s}));
        g.push_back({u"reply"_s,
                     Regex(u"(?i)(?:^|[.!?]\\s+)(okay|ok|yeah|sure|alright|all right)\\s*,\\s*[^.!?\\n]{1,80}?"
                           "\\bthen\\s*[.!?]"_s),
                     1, Regex(u"(?i)(?<![\\p{L}])(?:okay|ok|yeah|sure|alright|all right)(?![\\p{L}])"_s)});
        return g;
    }();
    return groups;
}

const Regex& precedingArticle()
{
    static const Regex r(u"(?i)(?<![\\p{L}])(an?)\\s+$"_s);
    return r;
}

const Regex& followingPercent()
{
    static const Regex r(u"(?i)^\\s+(percent|per\\s+cent)(?![\\p{L}])"_s);
    return r;
}

bool overlaps(const Regex::Range& a, const std::vector<Regex::Range>& ranges)
{
    return std::any_of(ranges.begin(), ranges.end(), [&a](const Regex::Range& r) {
        return std::min(a.end(), r.end()) - std::max(a.start, r.start) > 0;
    });
}

struct Source {
    QString text;
    std::vector<Regex::Range> literals;
};

QList<Regex::Range> hits(const StickyGroup& group, const Source& source)
{
    QList<Regex::Range> result;
    for (const auto& m : group.spoken.allMatches(source.text)) {
        std::optional<Regex::Range> range = m.range;
        if (group.spokenGroup > 0)
            range = int(m.groups.size()) >= group.spokenGroup ? m.groups[group.spokenGroup - 1] : std::nullopt;
        if (range && !overlaps(*range, source.literals))
            result.append(*range);
    }
    return result;
}

void addContext(QStringList& contexts, const QString& snippet)
{
    if (!snippet.isEmpty() && !contexts.contains(snippet))
        contexts.append(snippet);
}

QStringList canonical(const QStringList& tokens)
{
    QStringList out;
    for (const QString& t : tokens)
        out.append(SpokenNumbers::canonicalDigits(t));
    return out;
}

QList<StickyWord> numberWordsWrittenAsDigits(const QList<Source>& sources, const QString& rewrittenProse)
{
    QList<qint64> rewriteValues;
    for (const auto& p : SpokenNumbers::phrases(rewrittenProse))
        rewriteValues.append(p.value);
    const QStringList rewriteDigits = canonical(numericTokens(rewrittenProse));

    QList<QHash<qint64, Regex::Range>> flaggedPerSource;
    for (const Source& source : sources) {
        std::vector<SpokenNumbers::Phrase> phrases;
        for (const auto& p : SpokenNumbers::phrases(source.text))
            if (!p.isSmallWord() && !overlaps(p.range, source.literals))
                phrases.push_back(p);
        const QStringList sourceDigits
            = canonical(numericTokens(DictationPunctuation::proseWithoutLiterals(source.text)));
        QHash<qint64, Regex::Range> flagged;
        QSet<qint64> seen;
        for (const auto& p : phrases) {
            if (seen.contains(p.value))
                continue;
            seen.insert(p.value);
            const auto n
                = std::count_if(phrases.begin(), phrases.end(), [&p](const auto& q) { return q.value == p.value; });
            const auto m = rewriteValues.count(p.value);
            if (m >= n)
                continue;
            const QString decimal = QString::number(p.value);
            if (sourceDigits.count(decimal) < rewriteDigits.count(decimal))
                flagged.insert(p.value, p.range);
        }
        flaggedPerSource.append(flagged);
    }

    QList<Regex::Range> ranges;
    for (auto it = flaggedPerSource.first().cbegin(); it != flaggedPerSource.first().cend(); ++it)
        if (std::all_of(flaggedPerSource.begin(), flaggedPerSource.end(),
                        [&it](const auto& f) { return f.contains(it.key()); }))
            ranges.append(it.value());
    std::sort(ranges.begin(), ranges.end(), [](const auto& a, const auto& b) { return a.start < b.start; });

    const QString& first = sources.first().text;
    QList<StickyWord> words;
    for (const auto& range : ranges) {
        StickyWord word;
        word.label = u"number"_s;
        word.spoken = first.mid(range.start, range.length);
        if (const auto article = precedingArticle().firstMatch(first.left(range.start)))
            word.spoken = article->captured(first.left(range.start), 1) + u' ' + word.spoken;
        const QString after = first.mid(range.end());
        if (const auto percent = followingPercent().firstMatch(after))
            word.spoken += u' ' + percent->captured(after, 1);
        addContext(word.contexts, spokenContext(first, range, 5, 6));
        words.append(word);
    }
    return words;
}

bool isLineBreak(const QString& c)
{
    if (c.isEmpty())
        return false;
    const char16_t u = c.front().unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

bool isWhite(const QString& c)
{
    return !c.isEmpty() && c.front().isSpace();
}

bool counts(const QStringList& characters, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i)
        for (QChar ch : characters[i])
            if (ch.isLetterOrNumber())
                return true;
    return false;
}

}

QString spokenContext(const QString& text, Regex::Range range, int before, int after)
{
    const CharacterBoundaries boundaries(text);
    if (range.start < 0 || range.end() > text.size() || !boundaries.isBoundary(range.start)
        || !boundaries.isBoundary(range.end()))
        return {};
    const QStringList c = boundaries.characters();
    const qsizetype n = c.size();
    qsizetype s = 0, e = 0;
    {
        qsizetype offset = 0, i = 0;
        for (; i < n && offset < range.start; ++i)
            offset += c[i].size();
        s = i;
        for (; i < n && offset < range.end(); ++i)
            offset += c[i].size();
        e = i;
    }
    const auto cut = [&c, n](qsizetype i) {
        const QString& ch = c[i];
        if (isLineBreak(ch) || ch == u"。"_s || ch == u"！"_s || ch == u"？"_s)
            return true;
        if (ch == u"."_s || ch == u"!"_s || ch == u"?"_s)
            return i == n - 1 || isWhite(c[i + 1]);
        return false;
    };

    if (before > 0 && s > 0) {
        int count = 0;
        for (;;) {
            qsizetype p = s;
            if (isWhite(c[p - 1])) {
                while (p > 0 && isWhite(c[p - 1]) && !isLineBreak(c[p - 1]))
                    --p;
                if (p == 0)
                    break;
            }
            if (cut(p - 1))
                break;
            qsizetype w = p - 1;
            while (w > 0 && !isWhite(c[w - 1]) && !cut(w - 1))
                --w;
            s = w;
            if (counts(c, w, p))
                ++count;
            if ((w > 0 && cut(w - 1)) || count >= before || w == 0)
                break;
        }
    }
    if (after > 0) {
        int count = 0;
        for (;;) {
            qsizetype p = e;
            if (p < n && isWhite(c[p])) {
                while (p < n && isWhite(c[p]) && !isLineBreak(c[p]))
                    ++p;
                if (p >= n)
                    break;
            }
            if (p >= n || cut(p))
                break;
            qsizetype q = p;
            while (q < n && !isWhite(c[q]) && !cut(q))
                ++q;
            e = q;
            if (counts(c, p, q))
                ++count;
            if ((e < n && cut(e)) || count >= after)
                break;
        }
    }

    QStringList pieces;
    QString piece;
    for (qsizetype i = s; i < e; ++i) {
        if (isWhite(c[i])) {
            if (!piece.isEmpty())
                pieces.append(piece);
            piece.clear();
        } else {
            piece += c[i];
        }
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    QString snippet = pieces.join(u' ');
    static const QString edge = u",;:—–-"_s;
    const auto trims = [](QChar ch) { return ch.isSpace() || edge.contains(ch); };
    qsizetype a = 0, b = snippet.size();
    while (a < b && trims(snippet[a]))
        ++a;
    while (b > a && trims(snippet[b - 1]))
        --b;
    return snippet.mid(a, b - a);
}

QList<StickyWord> missingStickyWords(const QString& raw, const QString& rewritten)
{
    const QString first = DictationPunctuation::formatSpokenAddresses(raw);
    const QString second = MeaningGuard::resolveExplicitCorrections(first);
    const QList<Source> sources{{first, DictationPunctuation::literalRanges(first)},
                                {second, DictationPunctuation::literalRanges(second)}};
    const QString prose = DictationPunctuation::proseWithoutLiterals(rewritten);

    QList<StickyWord> words;
    for (const StickyGroup& group : stickyGroups()) {
        const QList<Regex::Range> firstHits = hits(group, sources[0]);
        // A word said only in a part the speaker corrected away is not required.
        if (firstHits.isEmpty() || hits(group, sources[1]).isEmpty())
            continue;
        if (group.kept.contains(prose))
            continue;
        StickyWord word;
        word.label = group.label;
        word.spoken = first.mid(firstHits.first().start, firstHits.first().length);
        for (qsizetype i = 0; i < std::min<qsizetype>(3, firstHits.size()); ++i)
            addContext(word.contexts, spokenContext(first, firstHits[i], 5, 6));
        words.append(word);
    }
    words.append(numberWordsWrittenAsDigits(sources, prose));
    return words;
}

std::optional<Regex> phrasePattern(const QString& phrase)
{
    QStringList words;
    for (const QString& w : phrase.simplified().split(u' ', Qt::SkipEmptyParts)) {
        QString piece;
        for (QChar ch : w)
            piece += (ch == u'\'' || ch == u'’') ? u"['’]"_s : Regex::escapedPattern(QString(ch));
        words.append(piece);
    }
    if (words.isEmpty())
        return std::nullopt;
    const auto ucs = phrase.trimmed().toUcs4();
    const bool ideographic
        = std::any_of(ucs.begin(), ucs.end(), [](char32_t s) { return UnicodeScalars::isIdeographic(s); });
    const auto wordChar = [](char32_t s) { return QChar::isLetterOrNumber(s); };
    QString pattern = words.join(u"[\\s,，]+"_s);
    if (!ideographic && wordChar(ucs.front()))
        pattern.prepend(u"(?<![\\p{L}\\p{N}])"_s);
    if (!ideographic && wordChar(ucs.back()))
        pattern.append(u"(?![\\p{L}\\p{N}])"_s);
    try {
        return Regex(pattern, Regex::Option::CaseInsensitive);
    } catch (...) {
        return std::nullopt;
    }
}

const QSet<QString>& clauseStopWords()
{
    static const QSet<QString> set = [] {
        QSet<QString> s;
        for (const char* w :
             {"a",    "an",    "the",    "to",  "of",     "and",  "or",   "but",  "in",   "on",  "at",    "for",
              "with", "it",    "is",     "are", "was",    "were", "be",   "i",    "we",   "you", "he",    "she",
              "they", "me",    "us",     "him", "her",    "them", "my",   "our",  "your", "his", "their", "its",
              "this", "that",  "then",   "so",  "do",     "does", "did",  "have", "has",  "had", "will",  "would",
              "can",  "could", "should", "if",  "unless", "when", "just", "de",   "la",   "le",  "les",   "un",
              "une",  "et",    "je",     "tu",  "il",     "elle", "nous", "vous", "ici",  "ll",  "re",    "ve"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return set;
}

QStringList clauseWords(const QString& text)
{
    QStringList words;
    for (const QString& token : MeaningGuard::tokens(text)) {
        if (clauseStopWords().contains(token) || MeaningGuard::fillerTokens().contains(token))
            continue;
        const auto ucs = token.toUcs4();
        const bool allIdeographic
            = std::all_of(ucs.begin(), ucs.end(), [](char32_t s) { return UnicodeScalars::isIdeographic(s); });
        if (ucs.size() <= 1 && !(allIdeographic && !ucs.isEmpty()))
            continue;
        words.append(token);
    }
    return words;
}

QString squeezed(const QString& text)
{
    const QString folded = UnicodeScalars::halfWidth(text.toLower());
    QString out;
    for (char32_t s : folded.toUcs4())
        if (QChar::isLetterOrNumber(s))
            out += QString::fromUcs4(&s, 1);
    return out;
}

}
