// A second look at a verifier's objection before it rejects a rewrite: the
// quoted words may still be in the rewrite, be numbering talk that became
// list numbers, or be words nobody said.
#include "cleanup/verification/RewriteVerification.h"

#include "textrules/DictationPunctuation.h"
#include "textrules/MeaningGuard.h"

#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace RewriteVerification {
namespace {

QSet<QString> wordSet(std::initializer_list<const char*> words)
{
    QSet<QString> s;
    for (const char* w : words)
        s.insert(QString::fromLatin1(w));
    return s;
}

const QSet<QString>& dropKinds()
{
    static const QSet<QString> set{u"missing point"_s, u"missing"_s,   u"dropped"_s, u"hedge"_s,
                                   u"limitation"_s,    u"condition"_s, u"negation"_s};
    return set;
}

const QSet<QString>& formKinds()
{
    static const QSet<QString> set{u"request"_s, u"question"_s, u"intent"_s, u"translated"_s,
                                   u"added"_s,   u"answered"_s, u"guess"_s};
    return set;
}

const QSet<QString>& objectionKinds()
{
    static const QSet<QString> set = dropKinds() + formKinds()
        + QSet<QString>{u"fact"_s, u"owner"_s, u"who"_s, u"link"_s, u"number"_s, u"name"_s, u"scope"_s, u"tone"_s};
    return set;
}

const QSet<QString>& dropFrameWords()
{
    static const QSet<QString> set = [] {
        QSet<QString> s = objectionFrameWords();
        s.remove(u"request"_s);
        s.remove(u"question"_s);
        return s + wordSet({"present",  "loss",    "no",       "yes",        "already",    "still",     "there",
                            "found",    "exists",  "appears",  "entirely",   "completely", "fully",     "whole",
                            "entire",   "part",    "sentence", "item",       "list",       "detail",    "details",
                            "drop",     "drops",   "omit",     "omits",      "omitting",   "dropping",  "removing",
                            "deleting", "missing", "lost",     "left",       "out",        "of",        "as",
                            "text",     "version", "original", "transcript", "speaker",    "said",      "wait",
                            "number",   "name",    "owner",    "tone",       "fact",       "limitation"});
    }();
    return set;
}

const QSet<QString>& formChangeWords()
{
    static const QSet<QString> set
        = wordSet({"add",        "adds",       "added",      "adding",   "insert",      "inserted",      "invent",
                   "invented",   "extra",      "became",     "become",   "becomes",     "turned",        "turns",
                   "instead",    "changed",    "changes",    "replaced", "reworded",    "rephrased",     "paraphrased",
                   "command",    "imperative", "statement",  "formal",   "softened",    "strengthened",  "weakened",
                   "moved",      "reordered",  "translated", "answered", "opposite",    "reversed",      "request",
                   "question",   "intent",     "rendu",      "made",     "flip",        "flips",         "flipped",
                   "flipping",   "swap",       "swaps",      "swapped",  "wrong",       "different",     "differs",
                   "invert",     "inverts",    "inverted",   "negated",  "affirmative", "misattributed", "attached",
                   "reattached", "applies",    "applied",    "shifted"});
    return set;
}

const Regex& quotedSpan()
{
    static const Regex r(u"\"([^\"]{1,200})\"|“([^”]{1,200})”|「([^」]{1,200})」|«([^»]{1,200})»"_s);
    return r;
}

QString trimmedOf(const QString& text, const QString& characters)
{
    qsizetype a = 0, b = text.size();
    while (a < b && characters.contains(text[a]))
        ++a;
    while (b > a && characters.contains(text[b - 1]))
        --b;
    return text.mid(a, b - a);
}

bool isHorizontal(QChar c)
{
    return c.isSpace() && c != u'\n' && c != u'\r' && c != u'\v' && c != u'\f' && c != QChar(0x2028)
        && c != QChar(0x2029) && c != QChar(0x85);
}

bool matchesAny(const QString& word, const QStringList& tokens)
{
    return std::any_of(tokens.begin(), tokens.end(), [&word](const QString& t) { return wordsMatch(word, t); });
}

// What the quote tests compare a quote against.
struct TranscriptViews {
    QStringList heard;
    QString resolved;
    QStringList resolvedWords;
    QString underReview;
    QStringList output;
    int listCount = 0;
};

TranscriptViews views(const QString& transcript, const QString& underReview)
{
    const QString heardText = DictationPunctuation::formatSpokenAddresses(transcript);
    TranscriptViews v;
    v.heard = MeaningGuard::tokens(heardText);
    v.resolved = MeaningGuard::resolveExplicitCorrections(heardText);
    v.resolvedWords = MeaningGuard::tokens(v.resolved);
    v.underReview = underReview;
    v.output = MeaningGuard::tokens(underReview);
    v.listCount = numberedListCount(underReview);
    return v;
}

bool passesQuoteTest(const QString& quote, const TranscriptViews& v)
{
    if (const auto stripped = quoteWithoutNumberingTalk(quote, v.listCount)) {
        const QStringList words = quoteWords(*stripped);
        // Nothing but numbering talk.
        if (words.isEmpty()
            || std::all_of(words.begin(), words.end(), [](const QString& w) { return clauseStopWords().contains(w); }))
            return true;
        return quoteIsPresent(*stripped, v.heard, v.resolved, v.resolvedWords, v.underReview, v.output);
    }
    return quoteIsPresent(quote, v.heard, v.resolved, v.resolvedWords, v.underReview, v.output);
}

bool frameRuleHolds(const DropObjection& objection)
{
    return std::all_of(objection.frameWords.begin(), objection.frameWords.end(), [](const QString& w) {
        return dropFrameWords().contains(w) || clauseStopWords().contains(w)
            || MeaningGuard::fillerTokens().contains(w);
    });
}

}

const QSet<QString>& objectionFrameWords()
{
    static const QSet<QString> set
        = wordSet({"fail",       "condition", "missing", "point",    "fact",    "hedge",     "request", "scope",
                   "limitation", "negation",  "link",    "question", "dropped", "omitted",   "removed", "lost",
                   "deleted",    "was",       "is",      "are",      "has",     "have",      "been",    "the",
                   "a",          "an",        "from",    "in",       "rewrite", "rewritten", "not",     "kept",
                   "included",   "preserved", "clause",  "phrase",   "word",    "words"});
    return set;
}

std::optional<DropObjection> dropObjection(const QString& reply)
{
    const QString trimmed = reply.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > 400 || trimmed.contains(u'\n') || isPass(trimmed)
        || isRetractedPass(trimmed))
        return std::nullopt;
    QString body = trimmed.toUpper().startsWith(u"FAIL"_s) ? trimmedOf(trimmed.mid(4), u" :：-—\t"_s) : trimmed;
    std::optional<QString> kind;
    qsizetype colon = -1;
    for (qsizetype i = 0; i < body.size() && colon < 0; ++i)
        if (body[i] == u':' || body[i] == u'：')
            colon = i;
    if (colon >= 0) {
        QString candidate = body.left(colon);
        qsizetype a = 0, b = candidate.size();
        while (a < b && isHorizontal(candidate[a]))
            ++a;
        while (b > a && isHorizontal(candidate[b - 1]))
            --b;
        candidate = candidate.mid(a, b - a).toLower();
        if (objectionKinds().contains(candidate)) {
            if (formKinds().contains(candidate))
                return std::nullopt;
            kind = candidate;
            body = body.mid(colon + 1);
        }
    }
    DropObjection objection;
    objection.frame = quotedSpan().replace(body, u" "_s);
    objection.frameWords = MeaningGuard::tokens(objection.frame);
    if (std::any_of(objection.frameWords.begin(), objection.frameWords.end(),
                    [](const QString& w) { return formChangeWords().contains(w); }))
        return std::nullopt;
    const bool mentionsDrop
        = std::any_of(objection.frameWords.begin(), objection.frameWords.end(), [](const QString& w) {
              return w.startsWith(u"drop"_s) || w.startsWith(u"omit"_s) || w.startsWith(u"remov"_s)
                  || w.startsWith(u"delet"_s) || w == u"missing"_s || w == u"lost"_s;
          });
    if (!mentionsDrop && !(kind && dropKinds().contains(*kind)))
        return std::nullopt;
    objection.quotes = quotedSpans(body);
    return objection;
}

bool isDropObjection(const QString& reply)
{
    return dropObjection(reply).has_value();
}

bool objectionQuoteIsPresent(const QString& reply, const QString& transcript, const QString& rewritten)
{
    const auto objection = dropObjection(reply);
    if (!objection || objection->quotes.isEmpty() || !frameRuleHolds(*objection))
        return false;
    const TranscriptViews v = views(transcript, rewritten);
    return std::all_of(objection->quotes.begin(), objection->quotes.end(),
                       [&v](const QString& q) { return passesQuoteTest(q, v); });
}

bool objectionQuotesUnspokenWords(const QString& reply, const QString& transcript, const QString& rewritten)
{
    const auto objection = dropObjection(reply);
    if (!objection || objection->quotes.isEmpty() || !frameRuleHolds(*objection))
        return false;
    const QStringList heard = MeaningGuard::tokens(DictationPunctuation::formatSpokenAddresses(transcript));
    const QStringList output = MeaningGuard::tokens(rewritten);
    for (const QString& quote : objection->quotes) {
        QStringList content;
        for (const QString& w : quoteWords(quote))
            if (!clauseStopWords().contains(w))
                content.append(w);
        if (content.isEmpty())
            return false;
        for (const QString& w : std::as_const(content))
            if (matchesAny(w, heard) || matchesAny(w, output))
                return false;
    }
    return true;
}

bool unchangedRepairConfirms(const QString& reply, const QString& transcript, const QString& candidate)
{
    const auto objection = dropObjection(reply);
    if (!objection)
        return false;
    const TranscriptViews v = views(transcript, candidate);
    if (!objection->quotes.isEmpty()) {
        for (const QString& w : objection->frameWords) {
            if (dropFrameWords().contains(w) || clauseStopWords().contains(w)
                || MeaningGuard::fillerTokens().contains(w))
                continue;
            // An extra word nobody said says nothing about the candidate.
            if (!v.heard.isEmpty() && !matchesAny(w, v.heard))
                continue;
            if (!matchesAny(w, v.output))
                return false;
        }
        return std::all_of(objection->quotes.begin(), objection->quotes.end(),
                           [&v](const QString& q) { return passesQuoteTest(q, v); });
    }
    QStringList named;
    for (const QString& w : objection->frameWords)
        if (!dropFrameWords().contains(w) || w == u"not"_s || w == u"no"_s)
            named.append(w);
    if (named.isEmpty())
        return false;
    return passesQuoteTest(named.join(u' '), v);
}

}
