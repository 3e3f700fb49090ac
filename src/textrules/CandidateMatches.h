#pragma once
// A rule's matches tried only where the caller knows one may begin. The
// engine otherwise attempts a match at every character; a rule that can
// tell most positions apart by a cheap look at the text skips those
// attempts and finds the same matches.
#include "core/text/Regex.h"

#include <initializer_list>
#include <optional>
#include <vector>

namespace CandidateMatches {
// The matches `Regex::allMatches` finds, given every position (ascending)
// where a match may begin; lookbehind and lookahead still see the whole
// text.
std::vector<Regex::Match> at(const Regex& rule, const QString& text, const std::vector<qsizetype>& starts);
// Each match replaced by its first group (the "$1" template).
QString replacedByFirstGroup(const QString& text, const std::vector<Regex::Match>& matches);
// Each match replaced by a template in which "$1" names a group and "\"
// quotes the next character, as `Regex::replace` reads it.
QString replaced(const QString& text, const std::vector<Regex::Match>& matches, QStringView replacementTemplate);

// A maximal run of ASCII word characters (letters, digits, "_"): what a
// word boundary sees in ASCII text.
struct WordRun {
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype end() const { return start + length; }
};
// The word runs of a text that is all ASCII; absent otherwise, where case
// folding and word boundaries need the rule itself.
std::optional<std::vector<WordRun>> asciiWordRuns(const QString& text);
// The same for runs of letters alone (A-Z, a-z): the words of the rules that
// read digits and "_" as separators.
std::optional<std::vector<WordRun>> asciiLetterRuns(const QString& text);
// Where a rule opening with "\b" and a letter may match in any text: every
// letter, digit or surrogate pair that no letter or decimal digit precedes
// (those always make a word character, so no boundary falls after them).
std::vector<qsizetype> wordStarts(const QString& text);
// The word starts where the run of ASCII letters is one of `lowerWords` in
// any case, for a rule whose alternatives open with those words, each
// followed by a character that is no letter. A start where a character
// outside ASCII that may fold into ASCII letters ("ſ", "ﬀ") opens or ends
// the run stays in.
std::vector<qsizetype> wordStartsOf(const QString& text, std::initializer_list<QStringView> lowerWords);
// The start of the text and every position right after one of `marks`:
// where a rule opening with "(?:^|(?<=[marks]))" may match.
std::vector<qsizetype> afterMarks(const QString& text, QStringView marks);
// The positions of the given characters, merged into ascending `starts`.
void addPositionsOf(const QString& text, QStringView characters, std::vector<qsizetype>& starts);
// `text.contains(word, Qt::CaseInsensitive)`, for the quick looks the rules
// take before a scan, done without Qt's general case folding when `word`
// is lower-case ASCII: only ASCII capitals, the Kelvin sign and the long s
// fold into ASCII letters.
bool containsIgnoringCase(QStringView text, QStringView word);
// The same as `text.indexOf(word, from, Qt::CaseInsensitive)`.
qsizetype indexOfIgnoringCase(QStringView text, QStringView word, qsizetype from = 0);
// Whether the run is one of `lowerWords` in any ASCII case.
bool isOneOf(const QString& text, const WordRun& run, std::initializer_list<QStringView> lowerWords);
}
