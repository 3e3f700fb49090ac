#pragma once
// Where the light cleanup's word rules may match. Each rule is an engine
// pattern; running it at every position of a dictation is most of the
// light cleanup's cost, so it is tried only at the positions these cheap
// scans leave. A scan may keep a position where the rule fails, never drop
// one where it matches.
#include <QString>
#include <vector>

namespace RuleCandidates {

// How many letter runs after its first word a repeat's first word may come
// again: a word with an apostrophe part is two runs; a phrase of up to four
// such words is eight.
inline constexpr size_t wordRepeatReach = 2;
inline constexpr size_t phraseRepeatReach = 8;

// Starts of a letter run that a word boundary precedes and that comes
// again, equal in full case folding, within `reach` runs.
std::vector<qsizetype> repeatStarts(const QString& text, size_t reach);

// Where a filler sound ("um", "uh", "er", "hmm", "mm", "ah" and their
// longer forms) may begin: its first two letters, after no ASCII letter,
// digit, apostrophe or hyphen.
std::vector<qsizetype> fillerSoundStarts(const QString& text);
}
