// Whether a rewrite's list layout can change what a condition or negation
// applies to, and whether a cleaned text is close enough to the transcript
// to need no verifier at all.
#include "textrules/RewriteChecks.h"

#include "product/Replacements.h"
#include "textrules/CharacterBoundaries.h"
#include "textrules/CleanupLanguagePolicy.h"
#include "textrules/DictationPunctuation.h"
#include "textrules/MeaningGuard.h"
#include "textrules/NearVerbatim.h"
#include "textrules/UnicodeScalars.h"

#include <QSet>
#include <optional>
#include <vector>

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

// What each question mark of a text asks about: the content words of the
// prose before it. Every scope extends the one before, so the words are
// kept once and each question records how many of them it covers. A clock
// time said across a question mark ("5 p? m") reads as "pm" in the whole
// text but as "p" in the words before that mark: such a question records
// the word that ends it instead.
struct QuestionScopes {
    struct Scope {
        qsizetype count = 0; // leading words covered
        std::optional<QString> last; // a word in place of words[count]
    };
    QStringList words;
    std::vector<Scope> scopes;

    qsizetype size(const Scope& s) const { return s.count + (s.last ? 1 : 0); }
    const QString& word(const Scope& s, qsizetype index) const { return index < s.count ? words[index] : *s.last; }
};

bool isScopeWord(const QString& word)
{
    return !NearVerbatim::functionWords().contains(word) && !layoutSounds().contains(word);
}

// Where the word after `from` begins: the "m" a clock time joined.
qsizetype nextWordStart(const QString& text, qsizetype from)
{
    for (qsizetype at = from; at < text.size(); ++at) {
        char32_t scalar = text[at].unicode();
        if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
            scalar = QChar::surrogateToUcs4(text[at], text[at + 1]);
        if (UnicodeScalars::isAlphabetic(scalar) || UnicodeScalars::hasNumericType(scalar))
            return at;
    }
    return text.size();
}

QuestionScopes questionScopes(const QString& text)
{
    QuestionScopes out;
    // Taking the literals out only blanks characters: a text without a
    // question mark asks nothing, and needs neither its prose nor its words.
    if (!text.contains(u'?') && !text.contains(u'？'))
        return out;
    const QString prose = DictationPunctuation::proseWithoutLiterals(text);
    const auto tokens = NearVerbatim::tokens(prose);
    size_t next = 0;
    for (qsizetype i = 0; i < prose.size(); ++i) {
        if (prose[i] != u'?' && prose[i] != u'？')
            continue;
        // A question mark ends every word before it, so the words before it
        // are the tokens that start before it.
        while (next < tokens.size() && tokens[next].range.start < i) {
            if (isScopeWord(tokens[next].text))
                out.words.append(tokens[next].text);
            ++next;
        }
        QuestionScopes::Scope scope{out.words.size(), std::nullopt};
        if (next > 0) {
            const auto& last = tokens[next - 1];
            const bool joinedClock = last.range.length == 1 && (last.text == u"am" || last.text == u"pm");
            if (joinedClock && nextWordStart(prose, last.range.end()) > i) {
                --scope.count;
                const QString alone = last.text.left(1);
                if (isScopeWord(alone))
                    scope.last = alone;
            }
        }
        out.scopes.push_back(scope);
    }
    return out;
}

// Whether both texts ask the same questions about the same words, in
// time linear in the texts: every scope is a prefix of the word list (but
// for its last word), so the longest common prefix of the two lists
// decides all but the last word of each.
bool sameQuestionScopes(const QString& raw, const QString& rewritten)
{
    const QuestionScopes a = questionScopes(raw);
    const QuestionScopes b = questionScopes(rewritten);
    if (a.scopes.size() != b.scopes.size())
        return false;
    qsizetype common = 0;
    while (common < a.words.size() && common < b.words.size() && a.words[common] == b.words[common])
        ++common;
    for (size_t k = 0; k < a.scopes.size(); ++k) {
        const auto& sa = a.scopes[k];
        const auto& sb = b.scopes[k];
        const qsizetype size = a.size(sa);
        if (size != b.size(sb))
            return false;
        const qsizetype shared = std::min(sa.count, sb.count);
        if (shared > common)
            return false;
        for (qsizetype index = shared; index < size; ++index) {
            if (a.word(sa, index) != b.word(sb, index))
                return false;
        }
    }
    return true;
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
    if (languages && !sameQuestionScopes(raw, rewritten))
        return false;
    const QString source = DictationPunctuation::formatSpokenAddresses(Replacements::apply(replacements, raw));
    if (basicCheckFailure(source, rewritten))
        return false;
    if (requiresLayoutVerification(source, rewritten))
        return false;
    return NearVerbatim::matches(source, rewritten);
}

}
