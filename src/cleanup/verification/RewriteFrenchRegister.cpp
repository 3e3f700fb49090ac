// Spoken French drops the "ne" of a negation; a rewrite that restores it
// changes the speaker's register. Finds such additions and removes them
// again without a model call.
#include "cleanup/verification/RewriteVerification.h"

#include "textrules/DictationPunctuation.h"
#include "textrules/MeaningGuard.h"

#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace RewriteVerification {
namespace {

const Regex& frenchMarkers()
{
    static const Regex r(u"(?i)(?<![\\p{L}'’])(je|tu|on|nous|c['’]est|pas|pour|avec|est)(?![\\p{L}'’])"_s);
    return r;
}

const Regex& frenchNe()
{
    static const Regex r(u"(?i)(?<![\\p{L}])(?:ne(?=\\s)|n['’](?=\\p{L}))"_s);
    return r;
}

const Regex& frenchPas()
{
    static const Regex r(u"(?i)(?<![\\p{L}])pas(?![\\p{L}])"_s);
    return r;
}

const Regex& frenchClause()
{
    static const Regex r(u"[^,.;:?!…\\n]+"_s);
    return r;
}

const Regex& elidingWord()
{
    static const Regex r(u"(?i)(?<![\\p{L}'’])(je|ce|me|te|se|de|le|la|que)[\\t ]+$"_s);
    return r;
}

const Regex& followingSpace()
{
    static const Regex r(u"^[\\t ]+"_s);
    return r;
}

qsizetype neCount(const QString& text)
{
    return qsizetype(frenchNe().allMatches(text).size());
}

bool isHorizontalSpace(QChar c)
{
    return c.isSpace() && c != u'\n' && c != u'\r' && c != u'\v' && c != u'\f' && c != QChar(0x2028)
        && c != QChar(0x2029) && c != QChar(0x85);
}

QStringList frenchClauses(const QString& text)
{
    static const Regex separators(u"[,.;:?!…\\n]"_s);
    QStringList clauses;
    for (const QString& piece : separators.split(text)) {
        qsizetype a = 0, b = piece.size();
        while (a < b && isHorizontalSpace(piece[a]))
            ++a;
        while (b > a && isHorizontalSpace(piece[b - 1]))
            --b;
        if (b > a)
            clauses.append(piece.mid(a, b - a));
    }
    return clauses;
}

QSet<QString> clauseTokens(const QString& clause)
{
    const QStringList tokens = MeaningGuard::tokens(clause);
    QSet<QString> set(tokens.begin(), tokens.end());
    set.remove(u"ne"_s);
    set.remove(u"n"_s);
    set.remove(u"pas"_s);
    return set;
}

// The first spoken clause with the most tokens in common; none when no
// clause shares one.
std::optional<QString> bestSpokenClause(const QString& clause, const QStringList& spoken)
{
    const QSet<QString> tokens = clauseTokens(clause);
    std::optional<QString> best;
    qsizetype bestScore = 0;
    for (const QString& candidate : spoken) {
        const qsizetype score = clauseTokens(candidate).intersect(tokens).size();
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

struct Proses {
    QString spoken;
    QString rewritten;
};

// Both proses when the check applies: a French transcript and more "ne"
// in the rewrite than the speaker said.
std::optional<Proses> addedNeProses(const QString& raw, const QString& rewritten)
{
    Proses p{DictationPunctuation::proseWithoutLiterals(DictationPunctuation::formatSpokenAddresses(raw)),
             DictationPunctuation::proseWithoutLiterals(rewritten)};
    if (!isFrench(p.spoken) || neCount(p.rewritten) <= neCount(p.spoken))
        return std::nullopt;
    return p;
}

}

bool isFrench(const QString& text)
{
    const QString prose = DictationPunctuation::proseWithoutLiterals(text);
    QSet<QString> markers;
    for (const auto& m : frenchMarkers().allMatches(prose))
        markers.insert(m.captured(prose, 1).toLower().replace(u'’', u'\''));
    return markers.size() >= 3;
}

std::optional<QString> registerProblem(const QString& raw, const QString& rewritten)
{
    const auto proses = addedNeProses(raw, rewritten);
    if (!proses)
        return std::nullopt;
    QStringList negations;
    for (const QString& clause : frenchClauses(proses->spoken))
        if (frenchPas().contains(clause) && !frenchNe().contains(clause))
            negations.append(clause);
    QStringList listed;
    for (const QString& clause : frenchClauses(proses->rewritten)) {
        if (!frenchNe().contains(clause))
            continue;
        if (const auto best = bestSpokenClause(clause, negations); best && !listed.contains(*best))
            listed.append(*best);
    }
    if (listed.isEmpty())
        listed = negations.mid(0, 2);
    const QString head = u"tone: \"ne\" added to a negation the speaker said without it: "_s;
    if (listed.isEmpty())
        return head + u"keep every negation exactly as said"_s;
    QStringList quoted;
    for (const QString& clause : std::as_const(listed))
        quoted.append(u'"' + clause + u'"');
    return head + quoted.join(u", "_s) + u" must stay as said"_s;
}

std::optional<QString> withoutAddedNe(const QString& raw, const QString& rewritten)
{
    const auto proses = addedNeProses(raw, rewritten);
    if (!proses)
        return std::nullopt;
    qsizetype budget = neCount(proses->rewritten) - neCount(proses->spoken);
    const QStringList spokenClauses = frenchClauses(proses->spoken);
    const auto literals = DictationPunctuation::literalRanges(rewritten);
    const auto inLiteral = [&literals](const Regex::Range& r) {
        return std::any_of(literals.begin(), literals.end(), [&r](const Regex::Range& l) {
            return std::min(r.end(), l.end()) - std::max(r.start, l.start) > 0;
        });
    };
    const auto allNe = frenchNe().allMatches(rewritten);

    std::vector<Regex::Range> removals;
    for (const auto& clause : frenchClause().allMatches(rewritten)) {
        if (budget < 1)
            break;
        std::vector<Regex::Range> occurrences;
        for (const auto& ne : allNe) {
            if (ne.range.start < clause.range.start || ne.range.end() > clause.range.end() || inLiteral(ne.range))
                continue;
            // "n'importe" is no negation.
            if (rewritten.mid(ne.range.end(), 7).toLower() == u"importe"_s)
                continue;
            occurrences.push_back(ne.range);
        }
        if (occurrences.empty())
            continue;
        const auto best = bestSpokenClause(clause.captured(rewritten), spokenClauses);
        const qsizetype added = qsizetype(occurrences.size()) - (best ? neCount(*best) : 0);
        if (added < 1)
            continue;
        const qsizetype take = std::min(added, budget);
        removals.insert(removals.end(), occurrences.begin(), occurrences.begin() + take);
        budget -= take;
    }
    if (removals.empty())
        return std::nullopt;

    std::sort(removals.begin(), removals.end(), [](const auto& a, const auto& b) { return a.start > b.start; });
    QString result = rewritten;
    for (const auto& range : removals) {
        const QString removed = result.mid(range.start, range.length);
        const bool upper = removed.front().isUpper();
        bool replaced = false;
        qsizetype at = range.start;
        if (removed.size() == 2 && (removed.back() == u'\'' || removed.back() == u'’')) {
            const QString before = result.left(range.start);
            if (const auto m = elidingWord().firstMatch(before)) {
                // "je n'ai" becomes "j'ai", "que n'" becomes "qu'".
                const QString word = m->captured(before, 1);
                result.replace(m->range.start, range.end() - m->range.start, word.chopped(1) + removed.back());
                replaced = true;
                at = m->range.start;
            } else {
                result.remove(range.start, range.length);
            }
        } else {
            qsizetype length = range.length;
            if (const auto space = followingSpace().firstMatch(result.mid(range.end())))
                length += space->range.length;
            result.remove(range.start, length);
        }
        if (upper && !replaced && at < result.size())
            result[at] = result[at].toUpper();
    }
    if (result == rewritten)
        return std::nullopt;
    return result;
}

}
