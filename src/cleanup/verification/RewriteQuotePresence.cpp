// Whether words a verifier says were lost are in fact still in the
// rewrite, as many times and in the same surroundings as they were said.
#include "cleanup/verification/RewriteVerification.h"

#include "textrules/MeaningGuard.h"
#include "textrules/UnicodeScalars.h"

#include <QHash>
#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace RewriteVerification {
namespace {

const QSet<QString>& quoteFillers()
{
    static const QSet<QString> set{u"like"_s, u"what"_s, u"mean"_s, u"just"_s};
    return set;
}

const QSet<QString>& formWords()
{
    static const QSet<QString> set = [] {
        QSet<QString> s;
        for (const char* w : {"can",  "could", "would",  "will", "should",  "shall", "may", "might", "must",
                              "do",   "does",  "did",    "have", "has",     "had",   "is",  "are",   "was",
                              "were", "if",    "unless", "when", "whether", "or",    "nor", "i",     "we",
                              "you",  "he",    "she",    "they", "me",      "us",    "him", "her",   "them"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return set;
}

bool isSkippable(const QString& token)
{
    return clauseStopWords().contains(token) || MeaningGuard::fillerTokens().contains(token)
        || quoteFillers().contains(token);
}

bool hasIdeograph(const QString& text)
{
    const auto ucs = text.toUcs4();
    return std::any_of(ucs.begin(), ucs.end(), [](char32_t s) { return UnicodeScalars::isIdeographic(s); });
}

// Non-overlapping occurrences, left to right, as start indexes.
QList<qsizetype> occurrences(const QList<uint>& needle, const QList<uint>& haystack)
{
    QList<qsizetype> found;
    if (needle.isEmpty())
        return found;
    for (qsizetype i = 0; i + needle.size() <= haystack.size();) {
        if (std::equal(needle.begin(), needle.end(), haystack.begin() + i)) {
            found.append(i);
            i += needle.size();
        } else {
            ++i;
        }
    }
    return found;
}

QList<uint> scalars(const QString& text)
{
    return squeezed(text).toUcs4();
}

}

bool wordsMatch(const QString& a, const QString& b)
{
    return a == b || MeaningGuard::lemmas(a).intersects(MeaningGuard::lemmas(b));
}

QString trimmedQuote(const QString& quote)
{
    qsizetype a = 0, b = quote.size();
    const auto trims = [](QChar c) { return c.isSpace() || c.isPunct(); };
    while (a < b && trims(quote[a]))
        ++a;
    while (b > a && trims(quote[b - 1]))
        --b;
    return quote.mid(a, b - a);
}

QStringList quoteWords(const QString& text)
{
    QStringList words;
    for (const QString& token : MeaningGuard::tokens(text))
        if (!MeaningGuard::fillerTokens().contains(token) && !quoteFillers().contains(token))
            words.append(token);
    return words;
}

std::optional<qsizetype> phraseEnd(const QStringList& words, const QStringList& tokens, qsizetype start)
{
    if (words.isEmpty() || start < 0 || start >= tokens.size())
        return std::nullopt;
    if (!wordsMatch(tokens[start], words[0]))
        return std::nullopt;
    qsizetype position = start + 1;
    for (qsizetype w = 1; w < words.size(); ++w) {
        if (position >= tokens.size())
            return std::nullopt;
        if (wordsMatch(tokens[position], words[w])) {
            ++position;
            continue;
        }
        bool found = false;
        for (int skipped = 0; skipped < 3 && !found; ++skipped) {
            if (position >= tokens.size() || !isSkippable(tokens[position]))
                return std::nullopt;
            ++position;
            if (position < tokens.size() && wordsMatch(tokens[position], words[w])) {
                ++position;
                found = true;
            }
        }
        if (!found)
            return std::nullopt;
    }
    return position;
}

QList<qsizetype> phraseOccurrences(const QList<QStringList>& fragments, const QStringList& tokens)
{
    QList<qsizetype> ends;
    if (fragments.isEmpty() || fragments.first().isEmpty() || tokens.isEmpty())
        return ends;
    qsizetype i = 0;
    while (i < tokens.size()) {
        const auto first = phraseEnd(fragments.first(), tokens, i);
        ++i;
        if (!first)
            continue;
        qsizetype end = *first;
        bool all = true;
        for (qsizetype f = 1; f < fragments.size() && all; ++f) {
            std::optional<qsizetype> next;
            for (qsizetype s = end; s <= std::min(end + 12, tokens.size()) && !next; ++s)
                next = phraseEnd(fragments[f], tokens, s);
            all = next.has_value();
            if (next)
                end = *next;
        }
        if (!all)
            continue;
        ends.append(end);
        i = end;
    }
    return ends;
}

QStringList followingWords(qsizetype after, const QStringList& tokens)
{
    QStringList words;
    for (qsizetype i = after; i < std::min(after + 10, tokens.size()) && words.size() < 2; ++i) {
        const QString& t = tokens[i];
        if (t.size() < 2 || isSkippable(t) || hasIdeograph(t))
            continue;
        if (std::none_of(t.begin(), t.end(), [](QChar c) { return c.isLetter(); }))
            continue;
        words.append(t);
    }
    return words;
}

bool hanQuoteIsPresent(const QString& quote, const QString& resolved, const QString& rewritten)
{
    const QList<uint> q = scalars(quote), r = scalars(resolved), o = scalars(rewritten);
    const QList<qsizetype> inResolved = occurrences(q, r);
    if (inResolved.isEmpty())
        return false;
    if (q.size() >= 3)
        return occurrences(q, o).size() >= inResolved.size();
    // A short quote counts only in the same surroundings: "不" inside
    // "不过" does not stand for a spoken "不要".
    QHash<QList<uint>, int> contexts;
    for (qsizetype at : inResolved) {
        const qsizetype from = std::max<qsizetype>(0, at - 1);
        const qsizetype to = std::min<qsizetype>(r.size(), at + q.size() + 1);
        ++contexts[r.mid(from, to - from)];
    }
    for (auto it = contexts.cbegin(); it != contexts.cend(); ++it)
        if (occurrences(it.key(), o).size() < it.value())
            return false;
    return true;
}

bool quoteIsPresent(const QString& quote, const QStringList& heard, const QString& resolved,
                    const QStringList& resolvedWords, const QString& rewritten, const QStringList& output)
{
    const QString trimmed = trimmedQuote(quote);
    if (trimmed.isEmpty())
        return false;
    if (hasIdeograph(trimmed))
        return hanQuoteIsPresent(trimmed, resolved, rewritten);

    QList<QStringList> fragments;
    for (const QString& piece : QString(trimmed).replace(u"..."_s, u"…"_s).split(u'…')) {
        const QStringList words = quoteWords(piece);
        if (!words.isEmpty())
            fragments.append(words);
    }
    QStringList all, content;
    for (const QStringList& f : std::as_const(fragments))
        all += f;
    for (const QString& w : std::as_const(all))
        if (!clauseStopWords().contains(w))
            content.append(w);
    if (content.isEmpty())
        return false;
    // A quote of words the speaker never said is never present.
    for (const QString& w : std::as_const(content))
        if (std::none_of(heard.begin(), heard.end(), [&w](const QString& h) { return wordsMatch(w, h); }))
            return false;
    const bool isShort
        = std::count_if(content.begin(), content.end(), [](const QString& w) { return w.size() >= 2; }) < 2;

    const auto kept = [&](const QList<QStringList>& list) {
        const QList<qsizetype> inTranscript = phraseOccurrences(list, resolvedWords);
        const QList<qsizetype> inRewrite = phraseOccurrences(list, output);
        if (inTranscript.isEmpty() || inRewrite.size() < inTranscript.size())
            return false;
        if (!isShort)
            return true;
        QSet<qsizetype> taken;
        for (qsizetype end : inTranscript) {
            const QStringList want = followingWords(end, resolvedWords);
            bool partnered = false;
            for (qsizetype k = 0; k < inRewrite.size() && !partnered; ++k) {
                if (taken.contains(k))
                    continue;
                const QStringList have = followingWords(inRewrite[k], output);
                if (have.size() < want.size())
                    continue;
                bool same = true;
                for (qsizetype w = 0; w < want.size() && same; ++w)
                    same = wordsMatch(have[w], want[w]);
                if (same) {
                    taken.insert(k);
                    partnered = true;
                }
            }
            if (!partnered)
                return false;
        }
        return true;
    };

    if (kept(fragments))
        return true;
    if (std::any_of(all.begin(), all.end(), [](const QString& w) { return formWords().contains(w); }))
        return false;
    QList<QStringList> reduced;
    for (const QStringList& f : std::as_const(fragments)) {
        QStringList words;
        for (const QString& w : f)
            if (!clauseStopWords().contains(w))
                words.append(w);
        if (!words.isEmpty())
            reduced.append(words);
    }
    if (reduced == fragments)
        return false;
    return kept(reduced);
}

}
