// Whether a rewrite's list layout can change what a condition or negation
// applies to, and whether a cleaned text is close enough to the transcript
// to need no verifier at all.
#include "cleanup/verification/RewriteVerification.h"

#include "cleanup/rules/CharacterBoundaries.h"
#include "cleanup/rules/CleanupLanguagePolicy.h"
#include "cleanup/rules/DictationPunctuation.h"
#include "cleanup/rules/MeaningGuard.h"
#include "cleanup/rules/NearVerbatim.h"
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

// Word positions (words before an offset, hesitation sounds not counted)
// for offsets asked in ascending order. Every offset asked for follows a
// line break or a sentence mark, never a letter or digit, so no word spans
// it and each stretch between two offsets is counted once, on its own.
class WordPositions {
public:
    explicit WordPositions(const QString& text)
        : m_text(text)
    {
    }

    int at(qsizetype offset)
    {
        if (offset < m_offset) {
            m_offset = 0;
            m_count = 0;
        }
        for (const QString& token : MeaningGuard::tokens(m_text.mid(m_offset, offset - m_offset)))
            if (!layoutSounds().contains(token))
                ++m_count;
        m_offset = offset;
        return m_count;
    }

private:
    const QString& m_text;
    qsizetype m_offset = 0;
    int m_count = 0;
};

QList<int> positions(const QString& text)
{
    QList<int> result;
    WordPositions words(text);
    for (const auto& m : listLine().allMatches(text))
        result.append(words.at(m.range.start));
    return result;
}

// Full-width marks and line breaks end a sentence wherever they stand.
bool alwaysEndsSentence(QChar c)
{
    return c == u'。' || c == u'！' || c == u'？' || c == u'；' || c == u'\n';
}

// Latin marks end one only before a space or at the end ("v1.2" does not).
bool mayEndSentence(QChar c)
{
    return c == u'.' || c == u'!' || c == u'?' || c == u';';
}

QSet<int> sentenceStarts(const QString& text)
{
    QSet<int> starts{0};
    // Literal ranges come sorted and merged, so one cursor walks them.
    const auto literals = DictationPunctuation::literalRanges(text);
    auto literal = literals.begin();
    const CharacterBoundaries boundaries(text);
    const qsizetype count = boundaries.simple() ? text.size() : static_cast<qsizetype>(boundaries.starts().size()) - 1;
    const auto startOf
        = [&](qsizetype i) { return boundaries.simple() ? i : boundaries.starts()[static_cast<size_t>(i)]; };
    WordPositions words(text);
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype offset = startOf(i);
        const qsizetype end = startOf(i + 1);
        while (literal != literals.end() && literal->end() <= offset)
            ++literal;
        if (literal != literals.end() && literal->start <= offset)
            continue;
        // Only a character of one code unit can be a sentence mark.
        if (end - offset != 1)
            continue;
        const QChar c = text[offset];
        bool ends = alwaysEndsSentence(c);
        if (!ends && mayEndSentence(c))
            ends = i + 1 == count || text[end].isSpace();
        if (ends)
            starts.insert(words.at(end));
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
