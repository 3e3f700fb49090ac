#pragma once
// Comparing what was typed into a field with what the user left there:
// field texts in one normal form with the raw offsets of every unit (UTF-16
// positions), locating and following the dictation through edits, and word
// hunks (character positions) with the verdict rewrite, hunks or unchanged.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace CorrectionDiff {

inline constexpr int myersLimit = 4000;
inline constexpr int anchorLimit = 64;
inline constexpr int edgeGap = 8;
inline constexpr int maxWordHunks = 4;
inline constexpr int ratioMinimumLength = 40;

using Units = std::vector<char16_t>;

struct Normalized {
    Units units;
    std::vector<int> rawStart;
    std::vector<int> rawEnd;
    int rawCount = 0;

    int count() const { return int(units.size()); }
    QString string() const;
    QString string(int start, int end) const;
    int rawOffset(int position) const;
    int rawEndOffset(int position) const;
    bool isBlank() const;
    Normalized trimmed() const;
    bool operator==(const Normalized&) const = default;
};

// One replaced stretch: old[oa, ob) became new[na, nb).
struct Change {
    int oa = 0;
    int ob = 0;
    int na = 0;
    int nb = 0;
    bool operator==(const Change&) const = default;
};

Normalized normalize(const QString& text);
Units matchKeys(const Units& units);
bool isSeparatorUnit(char16_t unit);

// The bounded shortest edit script (defined in CorrectionDiffChanges.h).
template <typename T>
std::vector<Change> changes(const std::vector<T>& old, const std::vector<T>& revised);

// Locating and tracking.
struct Located {
    enum class Kind { found, notFound, ambiguous } kind = Kind::notFound;
    int offset = 0;
    bool operator==(const Located&) const = default;
};

struct Span {
    int start = 0;
    int end = 0;
    bool crossedStart = false;
    bool crossedEnd = false;
    bool headOpen = false;
    bool tailOpen = false;
    bool operator==(const Span&) const = default;
};

// A span, or nothing when it was lost.
using Mapped = std::optional<Span>;

struct Anchors {
    Units prefix;
    Units suffix;
    bool atFieldStart = false;
    bool atFieldEnd = false;
    bool operator==(const Anchors&) const = default;
};

std::vector<int> occurrences(const Units& needle, const Units& haystack);
bool contains(const Normalized& needle, const Normalized& haystack);
Located locate(const Normalized& delivered, const Normalized& field, std::optional<int> caret,
               std::optional<int> selectionBefore);
std::vector<Change> coalescedAtEdges(const std::vector<Change>& changes, const Span& span);
Mapped map(const Span& span, const Units& old, const Units& revised);
Anchors anchors(const Span& span, const Units& text, bool textStartsField, bool textEndsField);
Mapped relocate(const Anchors& anchors, const Span& previous, const Units& text, bool textStartsField,
                bool textEndsField);
bool rebindAccepts(const QString& replacementText, const Anchors& anchors, const Span& previous,
                   const Normalized& spanText, const std::optional<Normalized>& delivered);

// Tokens, hunks and assessment.
enum class TokenKind { word = 0, cjk = 1, space = 2, mark = 3 };

struct Token {
    QString text;
    TokenKind kind = TokenKind::word;
    int start = 0;
    int end = 0;
    bool isWordLike() const { return kind == TokenKind::word || kind == TokenKind::cjk; }
    bool operator==(const Token&) const = default;
};

struct Hunk {
    int oldStart = 0;
    int oldEnd = 0;
    int newStart = 0;
    int newEnd = 0;
    QString old;
    QString revised;
    int oldWords = 0;
    int newWords = 0;
    bool isWord() const { return oldWords > 0 || newWords > 0; }
    bool operator==(const Hunk&) const = default;
};

struct Assessment {
    enum class Kind { rewrite, hunks, unchanged } kind = Kind::unchanged;
    int wordHunks = 0; // for a rewrite
    std::vector<Hunk> hunks; // for hunks
    bool operator==(const Assessment&) const = default;
};

struct CharacterChanges {
    int removed = 0;
    int added = 0;
};

std::vector<Token> tokens(const QString& text);
QString tokenKey(const Token& token);
std::vector<Hunk> hunks(const QString& original, const QString& revised);
QString applying(const Hunk& hunk, const QString& original);
CharacterChanges characterChanges(const QString& a, const QString& b);
bool failsCharacterRatios(const QString& original, const QString& revised);
Assessment assess(const QString& original, const QString& revised);
bool isLargeChange(const QString& from, const QString& to);

}

#include "learning/diff/CorrectionDiffChanges.h"
