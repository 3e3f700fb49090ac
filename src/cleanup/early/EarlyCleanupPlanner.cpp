#include "cleanup/early/EarlyCleanupPlanner.h"

#include "cleanup/rules/CleanupPolicy.h"
#include "core/text/Regex.h"
#include "core/text/TextUtils.h"
#include "layout/ParagraphLayout.h"
#include "textrules/EnumerationCues.h"

#include <QSet>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace EarlyCleanupPlanner {
namespace {

const QSet<QString>& danglingWords()
{
    static const QSet<QString> words{u"the"_s,   u"a"_s,    u"an"_s,   u"to"_s, u"of"_s,      u"and"_s,     u"or"_s,
                                     u"but"_s,   u"with"_s, u"for"_s,  u"my"_s, u"your"_s,    u"our"_s,     u"their"_s,
                                     u"his"_s,   u"its"_s,  u"um"_s,   u"uh"_s, u"er"_s,      u"because"_s, u"than"_s,
                                     u"into"_s,  u"from"_s, u"by"_s,   u"at"_s, u"in"_s,      u"on"_s,      u"is"_s,
                                     u"are"_s,   u"was"_s,  u"were"_s, u"if"_s, u"whether"_s, u"these"_s,   u"those"_s,
                                     u"whose"_s, u"which"_s};
    return words;
}

const QSet<QString>& subjectlessStarts()
{
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const auto& word :
             u"should would could can will must might may shall need needs needed want wants wanted gonna gotta got "
             u"has have had is are was were does do did am looks seems sounds makes means depends hope guess wish "
             u"think thought feel feels felt know knew going who whom whose where when what how why whatever "
             u"whichever whoever wherever whenever"_s.split(u' '))
            set.insert(word);
        return set;
    }();
    return words;
}

const QSet<QString>& prepositionStarts()
{
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const auto& word :
             u"in on at for with by from to into onto about after before until till during without within of like "
             u"unlike than via per toward towards under over between among through throughout around across against "
             u"behind beyond despite near off upon"_s.split(u' '))
            set.insert(word);
        return set;
    }();
    return words;
}

const QStringList& backReferenceCues()
{
    static const QStringList cues{u"actually"_s,     u"no"_s,           u"wait"_s,         u"sorry"_s,
                                  u"i mean"_s,       u"i meant"_s,      u"scratch that"_s, u"make that"_s,
                                  u"never mind"_s,   u"nevermind"_s,    u"correction"_s,   u"or rather"_s,
                                  u"rather"_s,       u"oops"_s,         u"second"_s,       u"secondly"_s,
                                  u"third"_s,        u"thirdly"_s,      u"fourth"_s,       u"fifth"_s,
                                  u"sixth"_s,        u"next"_s,         u"finally"_s,      u"lastly"_s,
                                  u"last"_s,         u"the second"_s,   u"the third"_s,    u"the next"_s,
                                  u"the last"_s,     u"number two"_s,   u"number three"_s, u"number four"_s,
                                  u"after that"_s,   u"and"_s,          u"but"_s,          u"or"_s,
                                  u"nor"_s,          u"so"_s,           u"because"_s,      u"cause"_s,
                                  u"'cause"_s,       u"since"_s,        u"as"_s,           u"which"_s,
                                  u"whereas"_s,      u"then"_s,         u"also"_s,         u"plus"_s,
                                  u"yet"_s,          u"though"_s,       u"although"_s,     u"otherwise"_s,
                                  u"instead"_s,      u"hence"_s,        u"therefore"_s,    u"thus"_s,
                                  u"unless"_s,       u"except"_s,       u"especially"_s,   u"including"_s,
                                  u"for example"_s,  u"for instance"_s, u"such as"_s,      u"that's why"_s,
                                  u"that is why"_s,  u"this is why"_s,  u"which is why"_s, u"that's because"_s,
                                  u"that means"_s,   u"this means"_s,   u"not"_s,          u"same"_s,
                                  u"either"_s,       u"neither"_s,      u"etc"_s,          u"these"_s,
                                  u"those"_s,        u"oh"_s,           u"um"_s,           u"uh"_s,
                                  u"er"_s,           u"erm"_s,          u"hmm"_s,          u"ah"_s,
                                  u"et"_s,           u"mais"_s,         u"donc"_s,         u"parce que"_s,
                                  u"car"_s,          u"puis"_s,         u"alors"_s,        u"ou"_s,
                                  u"sinon"_s,        u"ensuite"_s,      u"aussi"_s,        u"enfin"_s,
                                  u"non"_s,          u"pardon"_s,       u"plutôt"_s,       u"en fait"_s,
                                  u"je veux dire"_s, u"c'est-à-dire"_s, u"ce qui"_s,       u"ces"_s,
                                  u"qui"_s,          u"que"_s,          u"dont"_s,         u"不，"_s,
                                  u"不,"_s,          u"不对"_s,         u"不對"_s,         u"不是"_s,
                                  u"我是说"_s,       u"我是說"_s,       u"说错了"_s,       u"說錯了"_s,
                                  u"改成"_s,         u"第二"_s,         u"第三"_s,         u"其次"_s,
                                  u"最后"_s,         u"最後"_s,         u"因为"_s,         u"因為"_s,
                                  u"所以"_s,         u"但"_s,           u"可是"_s,         u"不过"_s,
                                  u"不過"_s,         u"而且"_s,         u"而"_s,           u"并且"_s,
                                  u"並且"_s,         u"然后"_s,         u"然後"_s,         u"还有"_s,
                                  u"還有"_s,         u"或者"_s,         u"另外"_s,         u"这些"_s,
                                  u"這些"_s,         u"那"_s,           u"于是"_s,         u"於是"_s,
                                  u"接着"_s,         u"接著"_s,         u"也"_s,           u"就"_s};
    return cues;
}

const QString closers = u"\"'”’)）」』]"_s;
const QString terminators = u".!?。！？"_s;
const QString openingMarks = u"\"'“‘(（「"_s;

const Regex& emphaticActually()
{
    static const Regex pattern(
        u"(?i)\\b(i|we|you|they|he|she|it|it's|that's|this|that|is|was|are|were|be|been|do|does|did|don't|doesn't|"
        u"didn't|isn't|wasn't|aren't|weren't|can|can't|could|couldn't|will|won't|would|wouldn't|should|shouldn't|"
        u"might|may|must|have|has|had|really|not|never)\\s+actually\\b"_s);
    return pattern;
}

bool isWordCharacter(QChar c, bool curlyApostrophe)
{
    return c.isLetter() || c == u'\'' || (curlyApostrophe && c == u'’');
}

// The text trimmed, with closing marks after its terminator dropped.
QString withoutClosers(const QString& text)
{
    QString result = text.trimmed();
    while (!result.isEmpty() && closers.contains(result.back()))
        result.chop(1);
    return result;
}

bool hasIdeograph(const QString& text)
{
    for (const auto codePoint : text.toUcs4())
        if (QChar::script(codePoint) == QChar::Script_Han)
            return true;
    return false;
}

QString lastSentence(const QString& text)
{
    const auto sentences = ParagraphLayout::split(text);
    return sentences.isEmpty() ? text : sentences.back();
}
}

QString normalized(const QString& text)
{
    return text.simplified();
}

std::optional<QString> remainder(const QString& text, const QString& prefix)
{
    const QString np = normalized(prefix);
    if (np.isEmpty())
        return text;
    const QString nt = normalized(text);
    if (!nt.startsWith(np))
        return std::nullopt;
    // A prefix that ended inside a word is no prefix; Chinese sentences have
    // no space between them, so the test only applies after ASCII.
    if (np.size() < nt.size() && np.back().unicode() < 0x80 && nt.at(np.size()) != u' ')
        return std::nullopt;
    qsizetype wanted = 0;
    for (const QChar c : np)
        if (!c.isSpace())
            ++wanted;
    qsizetype position = 0;
    while (wanted > 0 && position < text.size()) {
        if (!text.at(position).isSpace())
            --wanted;
        ++position;
    }
    while (position < text.size() && text.at(position).isSpace())
        ++position;
    return text.mid(position);
}

bool isCompleteSentence(const QString& text)
{
    const QString sentence = withoutClosers(text);
    if (sentence.isEmpty() || !terminators.contains(sentence.back()))
        return false;
    if (sentence.endsWith(u".."))
        return false;
    if (sentence.back() != u'.')
        return true;
    const QString lowered = sentence.toLower();
    qsizetype end = lowered.size();
    while (end > 0 && !isWordCharacter(lowered.at(end - 1), false))
        --end;
    qsizetype start = end;
    while (start > 0 && isWordCharacter(lowered.at(start - 1), false))
        --start;
    if (start == end)
        return true;
    return !danglingWords().contains(lowered.mid(start, end - start));
}

bool startsIndependently(const QString& text)
{
    const auto sentences = ParagraphLayout::split(text);
    const QString sentence = sentences.isEmpty() ? text : sentences.front();
    qsizetype start = 0;
    while (start < sentence.size() && (sentence.at(start).isSpace() || openingMarks.contains(sentence.at(start))))
        ++start;
    const QString rest = sentence.mid(start);
    if (rest.isEmpty() || rest.front().isLower())
        return false;
    const QString lowered = rest.toLower();
    for (const auto& cue : backReferenceCues()) {
        if (!lowered.startsWith(cue))
            continue;
        if (hasIdeograph(cue) || lowered.size() == cue.size())
            return false;
        const QChar next = lowered.at(cue.size());
        if (!next.isLetterOrNumber())
            return false;
    }
    qsizetype wordEnd = 0;
    while (wordEnd < lowered.size() && isWordCharacter(lowered.at(wordEnd), true))
        ++wordEnd;
    const QString firstWord = lowered.left(wordEnd);
    const QString trimmed = withoutClosers(sentence);
    const bool question = trimmed.endsWith(u'?') || trimmed.endsWith(u'？');
    if (subjectlessStarts().contains(firstWord) && !question)
        return false;
    if (prepositionStarts().contains(firstWord) && !trimmed.contains(u','))
        return false;
    // A sentence that opens with a participle leans on the one before it.
    if (TextUtils::graphemeCount(firstWord) >= 5 && firstWord.endsWith(u"ing"))
        return firstWord == u"nothing" || firstWord == u"something" || firstWord == u"everything"
            || firstWord == u"anything";
    return true;
}

bool isSafeBoundary(const QString& before, const QString& after)
{
    return isCompleteSentence(before) && startsIndependently(after);
}

bool isSafeBoundaryAfterBlock(const QString& block, const QString& following)
{
    return isCompleteSentence(lastSentence(block)) && startsIndependently(following);
}

bool mayCorrectEarlierText(const QString& text)
{
    const QString replaced = emphaticActually().replace(text, u"$1"_s);
    const QString opening = text.trimmed();
    if (opening.startsWith(u"不，") || opening.startsWith(u"不,"))
        return true;
    return CleanupPolicy::hasSelfCorrection(replaced);
}

std::optional<QString> nextBlock(const QString& text)
{
    if (EnumerationCues::hasSpokenEnumeration(text))
        return std::nullopt;
    const auto sentences = ParagraphLayout::split(text);
    if (sentences.size() < minimumSentences + 1)
        return std::nullopt;
    QString accumulated;
    std::optional<QString> candidate;
    for (qsizetype i = 0; i + 1 < sentences.size(); ++i) {
        accumulated += sentences.at(i);
        const auto count = TextUtils::graphemeCount(accumulated.trimmed());
        if (count > maximumCharacters)
            break;
        if (i == 0 || count < minimumCharacters)
            continue;
        if (!isCompleteSentence(sentences.at(i)) || !startsIndependently(sentences.at(i + 1)))
            continue;
        if (!mayCorrectEarlierText(sentences.mid(i + 1).join(QString())))
            candidate = accumulated;
    }
    if (candidate && !text.startsWith(*candidate))
        return std::nullopt;
    return candidate;
}
}
