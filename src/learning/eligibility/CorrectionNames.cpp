// Telling a real term from the by-products of typing: joins in which an old
// word survives, grammatical endings, and capitals that mark a name rather
// than a sentence start or a title.
#include "learning/eligibility/CharacterClasses.h"
#include "learning/eligibility/CorrectionEligibility.h"
#include "learning/eligibility/CorrectionShared.h"
#include "learning/eligibility/PhoneticKey.h"

#include "core/text/Regex.h"

#include <QHash>
#include <set>

using namespace Qt::StringLiterals;
using namespace CharacterClasses;
using CorrectionShared::holdsLetter;
using CorrectionShared::letterCount;
using CorrectionShared::wordSet;

namespace CorrectionEligibility {

namespace {

const QSet<QString>& determiners()
{
    static const QSet<QString> words = wordSet(
        u"the a an my your his its our their le la les l' un une des du mon ma mes ton ta tes son sa ses notre nos "
        "votre vos leurs der die das den dem des ein eine einen einem einer eines mein meine dein deine sein seine "
        "ihre unser unsere euer eure"_s);
    return words;
}

const QSet<QString>& elisions()
{
    static const QSet<QString> words = wordSet(u"c d j l m n s t qu jusqu lorsqu puisqu quoiqu presqu quelqu all "
                                               "dall dell nell sull coll quell quest un nessun"_s);
    return words;
}

const Regex& pinyinSyllables()
{
    static const Regex pattern(
        u"^(?:(?:zh|ch|sh|[bpmfdtnlgkhjqxrzcsyw])?(?:iang|iong|uang|uai|uan|ian|iao|ang|eng|ing|ong|ai|ei|ao|ou|an|"
        "en|in|un|ia|ie|iu|ua|uo|ui|ue|ve|er|a|o|e|i|u|v)){1,3}$"_s);
    return pattern;
}

bool isOneOf(QStringView c, const QString& set)
{
    return c.size() == 1 && set.contains(c[0]);
}

const QString openingCharacters = u"\"“«‘([{"_s;
const QString sentenceEnders = u".!?。！？"_s;
const QString closingCharacters = u"\"'”’»)]"_s;

bool holdsLetterOrNumber(const QString& text)
{
    for (const QString& c : characters(text)) {
        if (isLetterOrNumber(c))
            return true;
    }
    return false;
}

bool isJoin(const QString& old, const QString& revised)
{
    return tokens(revised).size() < tokens(old).size() || whiteSpaceWords(revised).size() < whiteSpaceWords(old).size();
}

QStringList newForms(const QString& revised)
{
    QStringList forms;
    for (const QString& token : tokens(revised))
        forms.append(folded(token));
    for (const QString& word : whiteSpaceWords(revised))
        forms.append(folded(trimmedToWords(word)));
    return forms;
}

QStringList oldForms(const QString& old, bool lettersOnly)
{
    QStringList forms;
    for (const QString& token : tokens(old)) {
        if (lettersOnly ? holdsLetter(token) : holdsLetterOrNumber(token))
            forms.append(folded(token));
    }
    return forms;
}

bool splitsIntoRetypedWords(const QStringList& joined, const QStringList& parts, const KnownWord& knownWord)
{
    const qsizetype n = joined.size();
    const qsizetype count = parts.size();
    // state[i][j]: bit 0 set when reachable without a close piece, bit 1 with.
    std::vector<std::vector<unsigned char>> state(size_t(count + 1), std::vector<unsigned char>(size_t(n + 1), 0));
    state[0][0] = 1;
    QHash<QString, bool> standalone;
    auto isStandalone = [&](const QString& piece) {
        auto it = standalone.find(piece);
        if (it != standalone.end())
            return *it;
        const bool word = letterCount(piece) >= 2 && (isCommonWord(piece) || (knownWord && knownWord(piece)));
        standalone.insert(piece, word);
        return word;
    };
    for (qsizetype i = 0; i < count; ++i) {
        const QStringList part = characters(parts[i]);
        for (qsizetype j = 0; j <= n; ++j) {
            const unsigned char flags = state[size_t(i)][size_t(j)];
            if (!flags)
                continue;
            const qsizetype firstEnd = i == count - 1 ? n : j + 1;
            for (qsizetype k = firstEnd; k <= n; ++k) {
                if (k <= j)
                    continue;
                const QStringList pieceChars = joined.mid(j, k - j);
                const qsizetype length = pieceChars.size();
                const int d = levenshtein(pieceChars, part);
                const bool close = (length >= 3 && d <= int(length / 3)) || (length < 3 && d <= 1);
                if (!close && !isStandalone(pieceChars.join(QString())))
                    continue;
                unsigned char next = 0;
                if (flags & 1)
                    next |= close ? 2 : 1;
                if (flags & 2)
                    next |= 2;
                state[size_t(i + 1)][size_t(k)] |= next;
            }
        }
    }
    return (state[size_t(count)][size_t(n)] & 2) != 0;
}

bool endsInOneS(const QString& word)
{
    const QStringList chars = characters(word.toLower());
    if (chars.size() <= 1 || chars.back() != u"s"_s)
        return false;
    const QString& before = chars[chars.size() - 2];
    return isLetter(before) && before != u"s"_s;
}

}

bool isProperSubsequence(const QStringList& a, const QStringList& b)
{
    if (a.size() >= b.size())
        return false;
    qsizetype j = 0;
    for (const QString& element : a) {
        while (j < b.size() && b[j] != element)
            ++j;
        if (j == b.size())
            return false;
        ++j;
    }
    return true;
}

bool joinKeepsOriginalWord(const QString& old, const QString& revised)
{
    if (!isJoin(old, revised))
        return false;
    const QStringList forms = newForms(revised);
    for (const QString& form : oldForms(old, false)) {
        if (forms.contains(form))
            return true;
    }
    return false;
}

bool joinIsAmbiguous(const QString& old, const QString& revised, const KnownWord& knownWord)
{
    if (!isJoin(old, revised))
        return false;
    if (joinKeepsOriginalWord(old, revised))
        return true;
    const QStringList forms = newForms(revised);
    for (const QString& f : oldForms(old, false)) {
        const QStringList fc = characters(f);
        if (fc.size() < 2)
            continue;
        const QString head = fc.mid(0, fc.size() - 1).join(QString());
        const QString tail = fc.mid(1).join(QString());
        for (const QString& e : forms) {
            if (characters(e).size() <= fc.size() - 1)
                continue;
            if (e.startsWith(head) || e.endsWith(tail))
                return true;
        }
    }
    if (hasInternalCapital(revised))
        return true;
    const QStringList revisedTokens = tokens(revised);
    const QStringList parts = oldForms(old, true);
    if (revisedTokens.size() != 1 || parts.size() < 2)
        return false;
    return splitsIntoRetypedWords(characters(folded(revisedTokens.front())), parts, knownWord);
}

Ending splitEnding(const QString& word)
{
    static const QStringList endings{u"'s"_s, u"'ll"_s, u"'d"_s, u"'ve"_s, u"'re"_s, u"'m"_s};
    const QStringList chars = characters(word);
    for (const QString& ending : endings) {
        const qsizetype size = ending.size();
        if (size >= chars.size())
            continue;
        if (commonForm(chars.mid(chars.size() - size).join(QString())) != ending)
            continue;
        const QString stem = chars.mid(0, chars.size() - size).join(QString());
        if (holdsLetter(stem))
            return {stem, ending};
    }
    return {word, QString()};
}

QString withoutPossessive(const QString& word)
{
    for (const QString& ending : {u"'s"_s, u"’s"_s, u"'S"_s, u"’S"_s}) {
        if (word.endsWith(ending)) {
            const QString rest = word.left(word.size() - ending.size());
            if (holdsLetter(rest))
                return rest;
        }
    }
    return word;
}

bool hasElision(const QString& word)
{
    QString w = word;
    w.replace(QChar(0x2019), u'\'');
    const qsizetype apostrophe = w.indexOf(u'\'');
    if (apostrophe < 0)
        return false;
    bool letterFollows = false;
    const QStringList chars = characters(w);
    for (qsizetype i = 0; i + 1 < chars.size(); ++i) {
        if (chars[i] == u"'"_s && isLetter(chars[i + 1]))
            letterFollows = true;
    }
    return letterFollows && elisions().contains(w.left(apostrophe).toLower());
}

bool endingIsAmbiguous(const QString& old, const QString& revised, const QString& oldWord, const QString& oldEnding,
                       const QString& newWord, const QString& newEnding)
{
    for (const QString& text : {old, revised}) {
        for (const QString& token : tokens(text)) {
            if (hasElision(token))
                return true;
        }
    }
    if (tokens(old).size() != 1 || tokens(revised).size() != 1)
        return false;
    if (CharacterClasses::folded(oldWord) == CharacterClasses::folded(newWord))
        return false;
    if (endsInOneS(newWord))
        return true;
    if (!oldEnding.isEmpty() || newEnding != u"'s"_s)
        return false;
    return endsInOneS(oldWord);
}

bool isNameShaped(const QString& word)
{
    const QStringList wordTokens = tokens(word);
    if (wordTokens.size() != 1 || wordTokens.front() != word)
        return false;
    const QStringList chars = characters(word);
    if (chars.isEmpty() || !isLetter(chars.front()) || !isUppercase(chars.front()))
        return false;
    int letters = 0;
    bool lower = false;
    for (const QString& c : chars) {
        if (isLetter(c)) {
            ++letters;
            lower = lower || isLowercase(c);
        } else if (c != u"'"_s && c != u"’"_s && c != u"-"_s) {
            return false;
        }
    }
    return letters > 1 && lower;
}

QSet<QChar> firstSounds(const QString& word)
{
    QSet<QChar> sounds;
    const QString key = PhoneticKey::latin(word);
    if (!key.isEmpty())
        sounds.insert(key[0]);
    const QString letters = PhoneticKey::folded(word).join(QString());
    if (!letters.isEmpty() && pinyinSyllables().matches(letters)) {
        if (letters.startsWith(u"zh"_s)) {
            sounds.insert(u'J');
            sounds.insert(u'X');
        } else if (letters.startsWith(u'x')) {
            sounds.insert(u'X');
            sounds.insert(u'S');
        } else if (letters.startsWith(u'q')) {
            sounds.insert(u'X');
        } else if (letters.startsWith(u'c')) {
            sounds.insert(u'T');
        }
    }
    return sounds;
}

bool isPinyin(const QString& text)
{
    return !text.isEmpty() && pinyinSyllables().matches(text);
}

bool similarNames(const QString& a, const QString& b)
{
    if (!isNameShaped(a) || !isNameShaped(b))
        return false;
    const QStringList A = characters(folded(a));
    const QStringList B = characters(folded(b));
    qsizetype p = 0;
    while (p < A.size() && p < B.size() && A[p] == B[p])
        ++p;
    if (B.size() + 1 < A.size())
        return false;
    if (B.size() + 1 == A.size() && p + 1 >= B.size())
        return false;
    if (A.isEmpty() || B.isEmpty())
        return false;
    const QString keyA = PhoneticKey::latin(a);
    if (A.front() == B.front() || (!keyA.isEmpty() && firstSounds(b).contains(keyA[0])))
        return levenshtein(A, B) <= int((std::max(A.size(), B.size()) + 1) / 2);
    return false;
}

bool startsSentence(const QString& text, int offset)
{
    const Views chars = characterViews(text);
    qsizetype i = std::min<qsizetype>(offset, qsizetype(chars.size())) - 1;
    if (i < 0)
        return true;
    auto at = [&chars](qsizetype index) { return chars[size_t(index)]; };
    while (i >= 0 && (at(i) == u" " || at(i) == u"\t" || isOneOf(at(i), closingCharacters)))
        --i;
    if (i < 0)
        return true;
    const QStringView c = at(i);
    if (isOneOf(c, sentenceEnders) || c == u"\n" || c == u"\r" || c == u"\r\n")
        return true;
    qsizetype lineStart = i;
    while (lineStart > 0 && at(lineStart - 1) != u"\n" && at(lineStart - 1) != u"\r\n")
        --lineStart;
    const QString line = joined(chars, lineStart, i + 1);
    qsizetype a = 0, z = line.size();
    while (a < z && (line[a] == u' ' || line[a] == u'\t'))
        ++a;
    while (z > a && (line[z - 1] == u' ' || line[z - 1] == u'\t'))
        --z;
    const QString trimmed = line.mid(a, z - a);
    return trimmed == u"-"_s || trimmed == u"*"_s || trimmed == u"•"_s;
}

bool capitalMarksName(const QString& text, int offset)
{
    const Views chars = characterViews(text);
    auto at = [&chars](qsizetype index) { return chars[size_t(index)]; };
    qsizetype h = std::clamp<qsizetype>(offset, 0, qsizetype(chars.size()));
    for (;;) {
        if (h == 0)
            return true;
        if (isOneOf(at(h - 1), openingCharacters))
            return false;
        qsizetype i = h - 1;
        while (i >= 0 && (at(i) == u" " || at(i) == u"\t"))
            --i;
        if (i < 0)
            return true;
        if (at(i) == u":" || at(i) == u"\uFF1A")
            return false;
        if (!isWordCharacter(chars, i))
            return true;
        qsizetype start = i;
        while (start > 0 && isWordCharacter(chars, start - 1))
            --start;
        if (determiners().contains(commonForm(joined(chars, start, i + 1))))
            return false;
        if (!isUppercase(at(start)))
            return true;
        if (startsSentence(text, int(start)))
            return true;
        h = start;
    }
}

}
