// Whether a rewrite's list layout can change what a condition or negation
// applies to, and whether a cleaned text is close enough to the transcript
// to need no verifier at all.
#include "cleanup/RewriteVerification.h"

#include "cleanup/CharacterBoundaries.h"
#include "cleanup/CleanupLanguagePolicy.h"
#include "cleanup/DictationPunctuation.h"
#include "cleanup/MeaningGuard.h"
#include "cleanup/NearVerbatim.h"
#include "product/Replacements.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace RewriteVerification {
namespace {

const Regex& listLine()
{
    static const Regex r(
        u"(?mi)^[\\t ]*(?:(?:[-•*]|[0-9]+[.)、])[\\t ]+|(?:first(?:ly)?|second(?:ly)?|third(?:ly)?|fourth|fifth|sixth|"
        "seventh|eighth|ninth|tenth|premi[eè]rement|(?:deuxi|troisi|quatri|cinqui)[eè]mement|(?:item|number)[\\t ]+"
        "(?:one|two|three|four|five|six|seven|eight|nine|ten))\\b[\\t "
        ",:]*|第[一二三四五六七八九十百0-9０-９]+(?:[项項点點条條])?"
        "[\\t 、，,：:]*|[一二三四五六七八九十]+是)"_s);
    return r;
}

const Regex& scopedLanguage()
{
    static const Regex r(u"(?i)\\b(?:if|unless|until|before|after|provided|except|when|only|not|never|without|cannot|"
                         "no)\\b|如果|只有|除非|只要|否[则則]|前提|倘若|假如|[不沒没無无別别]"_s);
    return r;
}

const Regex& conditionalLanguage()
{
    static const Regex r(u"(?i)\\b(?:if|unless|until|before|after|provided|except|when|only)\\b|如果|只有|除非|只要|"
                         "否[则則]|前提|倘若|假如"_s);
    return r;
}

const QSet<QString>& layoutSounds()
{
    static const QSet<QString> set{u"um"_s, u"uh"_s, u"uhm"_s, u"umm"_s, u"erm"_s, u"hmm"_s, u"嗯"_s, u"呃"_s};
    return set;
}

int wordPosition(const QString& text, qsizetype offset)
{
    int count = 0;
    for (const QString& token : MeaningGuard::tokens(text.left(offset)))
        if (!layoutSounds().contains(token))
            ++count;
    return count;
}

QList<int> positions(const QString& text)
{
    QList<int> result;
    for (const auto& m : listLine().allMatches(text))
        result.append(wordPosition(text, m.range.start));
    return result;
}

bool isLineFeed(const QString& c)
{
    return c == u"\n"_s;
}

QSet<int> sentenceStarts(const QString& text)
{
    QSet<int> starts{0};
    const auto literals = DictationPunctuation::literalRanges(text);
    const QStringList characters = CharacterBoundaries(text).characters();
    qsizetype offset = 0;
    for (qsizetype i = 0; i < characters.size(); offset += characters[i].size(), ++i) {
        const bool inLiteral = std::any_of(literals.begin(), literals.end(), [offset](const Regex::Range& r) {
            return r.start <= offset && offset < r.end();
        });
        if (inLiteral)
            continue;
        const QString& c = characters[i];
        bool ends = c == u"。"_s || c == u"！"_s || c == u"？"_s || c == u"；"_s || isLineFeed(c);
        if (!ends && (c == u"."_s || c == u"!"_s || c == u"?"_s || c == u";"_s))
            ends = i + 1 == characters.size() || characters[i + 1].front().isSpace();
        if (ends)
            starts.insert(wordPosition(text, offset + c.size()));
    }
    return starts;
}

QList<QStringList> questionScopes(const QString& text)
{
    const QString prose = DictationPunctuation::proseWithoutLiterals(text);
    QList<QStringList> scopes;
    for (qsizetype i = 0; i < prose.size(); ++i) {
        if (prose[i] != u'?' && prose[i] != u'？')
            continue;
        QStringList words;
        for (const auto& token : NearVerbatim::tokens(prose.left(i + 1)))
            if (!NearVerbatim::functionWords().contains(token.text) && !layoutSounds().contains(token.text))
                words.append(token.text);
        scopes.append(words);
    }
    return scopes;
}

}

bool requiresLayoutVerification(const QString& raw, const QString& rewritten)
{
    const QString prose = DictationPunctuation::proseWithoutLiterals(raw);
    if (!scopedLanguage().contains(prose))
        return false;
    const QList<int> rawPositions = positions(raw);
    const QList<int> rewritePositions = positions(rewritten);
    if (rewritePositions.isEmpty() || rewritePositions == rawPositions)
        return false;
    // The transcript had list lines and the rewrite moved or changed them.
    if (!rawPositions.isEmpty())
        return true;
    if (conditionalLanguage().contains(prose))
        return true;
    // Only negations in play: list lines where the speaker's sentences
    // begin cannot cut a negation off from what it governs.
    const QSet<int> starts = sentenceStarts(raw);
    return !std::all_of(rewritePositions.begin(), rewritePositions.end(),
                        [&starts](int p) { return starts.contains(p); });
}

bool isNearVerbatim(const QString& raw, const QString& rewritten, const QList<Replacement>& replacements,
                    const std::optional<QStringList>& languages)
{
    if (!CleanupLanguagePolicy::permitsWordRemoval(raw, languages))
        return false;
    // A question mark added, removed or moved changes what is asked.
    if (languages && questionScopes(raw) != questionScopes(rewritten))
        return false;
    const QString source = DictationPunctuation::formatSpokenAddresses(Replacements::apply(replacements, raw));
    if (basicCheckFailure(source, rewritten))
        return false;
    if (requiresLayoutVerification(source, rewritten))
        return false;
    return NearVerbatim::matches(source, rewritten);
}

}
