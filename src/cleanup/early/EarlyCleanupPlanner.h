#pragma once
// Where the growing stable transcript may be cut so that a finished stretch
// can be cleaned while the user is still speaking: a block is whole
// sentences that later speech cannot correct and that the next sentence does
// not lean on. Pure functions; safe on any thread.

#include <QString>
#include <optional>

namespace EarlyCleanupPlanner {
inline constexpr int minimumSentences = 2;
inline constexpr int minimumCharacters = 220;
inline constexpr int maximumCharacters = 1800;

// Every run of white space becomes one space, none at either end.
QString normalized(const QString& text);
// The part of `text` after `prefix`, compared on non-white-space characters
// only; nothing when the text no longer begins with the prefix.
std::optional<QString> remainder(const QString& text, const QString& prefix);
bool isCompleteSentence(const QString& text);
bool startsIndependently(const QString& text);
bool isSafeBoundary(const QString& before, const QString& after);
bool isSafeBoundaryAfterBlock(const QString& block, const QString& following);
bool mayCorrectEarlierText(const QString& text);
// An exact prefix of `text` (with the spaces after its last sentence), or
// nothing when no safe block exists yet.
std::optional<QString> nextBlock(const QString& text);
}
