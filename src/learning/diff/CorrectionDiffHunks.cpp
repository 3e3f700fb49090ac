// What kind of edit the user made to a dictated span: word, CJK, space and
// mark tokens compared as sequences, the differences grouped into hunks,
// and the whole judged a rewrite, a few word hunks, or unchanged.
#include "learning/diff/CorrectionDiff.h"

#include "learning/cjk/CJKCorrection.h"
#include "learning/eligibility/CharacterClasses.h"
#include "learning/eligibility/CorrectionEligibility.h"

namespace CorrectionDiff {

namespace {

using CharacterClasses::Views;

bool isLineBreakCharacter(QStringView c)
{
    const char32_t v = CharacterClasses::firstScalar(c);
    return (v >= 0x0A && v <= 0x0D) || v == 0x85 || v == 0x2028 || v == 0x2029;
}

int wordLike(const std::vector<Token>& tokens, int from, int to)
{
    int count = 0;
    for (int i = from; i < to; ++i)
        count += tokens[size_t(i)].isWordLike() ? 1 : 0;
    return count;
}

bool isPlainSpace(const Token& token)
{
    if (token.kind != TokenKind::space)
        return false;
    for (const QStringView c : CharacterClasses::characterViews(token.text)) {
        if (isLineBreakCharacter(c))
            return false;
    }
    return true;
}

Hunk hunkFor(const Change& c, const std::vector<Token>& oldTokens, const std::vector<Token>& newTokens,
             const Views& oldChars, const Views& newChars)
{
    auto startOf = [](const std::vector<Token>& tokens, int index, const Views& chars) {
        return index < int(tokens.size()) ? tokens[size_t(index)].start : int(chars.size());
    };
    Hunk hunk;
    hunk.oldStart = startOf(oldTokens, c.oa, oldChars);
    hunk.oldEnd = c.ob > c.oa ? oldTokens[size_t(c.ob - 1)].end : hunk.oldStart;
    hunk.newStart = startOf(newTokens, c.na, newChars);
    hunk.newEnd = c.nb > c.na ? newTokens[size_t(c.nb - 1)].end : hunk.newStart;
    hunk.old = CharacterClasses::joined(oldChars, hunk.oldStart, hunk.oldEnd);
    hunk.revised = CharacterClasses::joined(newChars, hunk.newStart, hunk.newEnd);
    hunk.oldWords = wordLike(oldTokens, c.oa, c.ob);
    hunk.newWords = wordLike(newTokens, c.na, c.nb);
    return hunk;
}

std::vector<Token> tokensOf(const Views& chars)
{
    std::vector<Token> result;
    const int count = int(chars.size());
    int i = 0;
    while (i < count) {
        const QStringView c = chars[size_t(i)];
        Token token;
        token.start = i;
        int end = i + 1;
        if (CJKCorrection::isHangul(c)
            || (!CorrectionEligibility::isCJK(c) && !CharacterClasses::isWhiteSpace(c)
                && CorrectionEligibility::isWordCharacter(chars, i))) {
            token.kind = TokenKind::word;
            const bool hangul = CJKCorrection::isHangul(c);
            while (end < count) {
                const QStringView next = chars[size_t(end)];
                const bool nextHangul = CJKCorrection::isHangul(next);
                if (nextHangul != hangul)
                    break;
                if (!nextHangul
                    && (CorrectionEligibility::isCJK(next) || CharacterClasses::isWhiteSpace(next)
                        || !CorrectionEligibility::isWordCharacter(chars, end)))
                    break;
                ++end;
            }
        } else if (CorrectionEligibility::isCJK(c)) {
            token.kind = TokenKind::cjk;
        } else if (CharacterClasses::isWhiteSpace(c)) {
            token.kind = TokenKind::space;
            while (end < count && CharacterClasses::isWhiteSpace(chars[size_t(end)]))
                ++end;
        } else {
            token.kind = TokenKind::mark;
        }
        token.end = end;
        token.text = CharacterClasses::joined(chars, i, end);
        result.push_back(std::move(token));
        i = end;
    }
    return result;
}

std::vector<QString> keysOf(const std::vector<Token>& tokens)
{
    std::vector<QString> keys;
    keys.reserve(tokens.size());
    for (const Token& token : tokens)
        keys.push_back(tokenKey(token));
    return keys;
}

}

std::vector<Token> tokens(const QString& text)
{
    return tokensOf(CharacterClasses::characterViews(text));
}

QString tokenKey(const Token& token)
{
    // Canonically equivalent tokens are equal.
    if (token.kind != TokenKind::space)
        return CharacterClasses::canonical(token.text);
    QString key;
    for (const QStringView c : CharacterClasses::characterViews(token.text)) {
        if (isLineBreakCharacter(c))
            key += u' ';
        else
            key += c;
    }
    return key;
}

std::vector<Hunk> hunks(const QString& original, const QString& revised)
{
    const Views oldChars = CharacterClasses::characterViews(original);
    const Views newChars = CharacterClasses::characterViews(revised);
    const std::vector<Token> oldTokens = tokensOf(oldChars);
    const std::vector<Token> newTokens = tokensOf(newChars);
    const std::vector<Change> edits = changes(keysOf(oldTokens), keysOf(newTokens));
    std::vector<Change> merged;
    for (const Change& c : edits) {
        if (!merged.empty()) {
            Change& last = merged.back();
            const bool oneSpaceBetween = c.oa - last.ob == 1 && c.na - last.nb == 1
                && isPlainSpace(oldTokens[size_t(last.ob)]) && isPlainSpace(newTokens[size_t(last.nb)]);
            if (oneSpaceBetween && hunkFor(last, oldTokens, newTokens, oldChars, newChars).isWord()
                && hunkFor(c, oldTokens, newTokens, oldChars, newChars).isWord()
                && wordLike(oldTokens, last.oa, c.ob) <= 3 && wordLike(newTokens, last.na, c.nb) <= 3) {
                last.ob = c.ob;
                last.nb = c.nb;
                continue;
            }
        }
        merged.push_back(c);
    }
    std::vector<Hunk> result;
    result.reserve(merged.size());
    for (const Change& c : merged)
        result.push_back(hunkFor(c, oldTokens, newTokens, oldChars, newChars));
    return result;
}

QString applying(const Hunk& hunk, const QString& original)
{
    const Views chars = CharacterClasses::characterViews(original);
    const qsizetype count = qsizetype(chars.size());
    if (!(0 <= hunk.oldStart && hunk.oldStart <= hunk.oldEnd && hunk.oldEnd <= count))
        return original;
    return CharacterClasses::joined(chars, 0, hunk.oldStart) + hunk.revised
        + CharacterClasses::joined(chars, hunk.oldEnd, count);
}

CharacterChanges characterChanges(const QString& a, const QString& b)
{
    // Characters compared as views; a line break reads as a space and a
    // character outside ASCII in its composed form.
    std::vector<QString> composed;
    composed.reserve(size_t(a.size() + b.size()));
    auto flattened = [&composed](const QString& text) {
        static const QString space = QStringLiteral(" ");
        std::vector<QStringView> chars;
        for (const QStringView c : CharacterClasses::characterViews(text)) {
            if (isLineBreakCharacter(c)) {
                chars.push_back(space);
            } else if (c.size() == 1 && c[0].unicode() < 0x80) {
                chars.push_back(c);
            } else {
                composed.push_back(CharacterClasses::canonical(c.toString()));
                chars.push_back(composed.back());
            }
        }
        return chars;
    };
    const std::vector<QStringView> first = flattened(a);
    const std::vector<QStringView> second = flattened(b);
    CharacterChanges result;
    for (const Change& c : changes(first, second)) {
        result.removed += c.ob - c.oa;
        result.added += c.nb - c.na;
    }
    return result;
}

bool failsCharacterRatios(const QString& original, const QString& revised)
{
    const double n = double(CharacterClasses::count(original));
    const double m = double(CharacterClasses::count(revised));
    if (n < ratioMinimumLength)
        return false;
    if (0.2 * n > m)
        return true;
    const CharacterChanges changed = characterChanges(original, revised);
    if (changed.removed > 0.5 * n)
        return true;
    return changed.removed + changed.added > 2.0 * n;
}

Assessment assess(const QString& original, const QString& revised)
{
    if (original == revised)
        return {Assessment::Kind::unchanged, 0, {}};
    std::vector<Hunk> wordHunks;
    for (Hunk& hunk : hunks(original, revised)) {
        if (hunk.isWord())
            wordHunks.push_back(std::move(hunk));
    }
    const int count = int(wordHunks.size());
    if (count > maxWordHunks)
        return {Assessment::Kind::rewrite, count, {}};
    if (count > 0) {
        int words = 0;
        for (const Token& token : tokens(original))
            words += token.isWordLike() ? 1 : 0;
        const double half = words * 0.5;
        int changed = 0;
        for (const Hunk& hunk : wordHunks)
            changed += std::max(hunk.oldWords, hunk.newWords);
        if (changed > std::max(2.0, half))
            return {Assessment::Kind::rewrite, count, {}};
    }
    if (failsCharacterRatios(original, revised))
        return {Assessment::Kind::rewrite, count, {}};
    if (count == 0)
        return {Assessment::Kind::unchanged, 0, {}};
    return {Assessment::Kind::hunks, 0, std::move(wordHunks)};
}

bool isLargeChange(const QString& from, const QString& to)
{
    return assess(from, to).kind == Assessment::Kind::rewrite;
}

}
