#pragma once
// Reading a transcript's layout intent from its words: the sentence and
// script primitives, letters, topic shifts and the analysis. Pure functions
// over tables built once.
#include "core/text/Regex.h"
#include "layout/LayoutIntentResult.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace LayoutIntent {
struct Sentences {
    QStringList all;
    QStringList body;
    bool letter = false;
};

// Sentences, with a letter's greeting and sign-off split off the body.
Sentences sentences(const QString& text);
Script script(const QString& prose);
// Literals masked with one "§" per UTF-16 unit, "’" straightened.
QString prepared(const QString& text);
qsizetype ticEnd(const QString& text);
// The normalised sentence every predicate tests.
QString classified(const QString& sentence);
// The classified form with its case kept.
QString casedForm(const QString& sentence);
QStringList wordList(const QString& text);
// The ranges of the words of `wordList`.
std::vector<Regex::Range> wordRanges(const QString& text);
std::optional<qsizetype> nextSeparator(const QString& text, qsizetype from);
std::optional<int> numberValue(const QString& text);
std::optional<QChar> lastMark(const QString& sentence);
qsizetype leadingWhitespace(const QString& text);

// Letters.
std::optional<qsizetype> greetingLength(const QString& sentence);
const Regex& closingSentence();
bool isClosingSentence(const QString& sentence);
bool isAddress(const QString& addressee);

// Counts and introductions.
// The count a phrase such as "two quick things" announces (2 to 10).
std::optional<int> countPhraseValue(const QString& text);
// The sentence announces items (a need, a request, "here are", a count).
bool isNeedIntro(const QString& sentence);

// The sentence may introduce a numbered list of that many items with a colon.
bool isColonIntro(const QString& sentence, int itemCount);
// The sentence after the ordinal found in it, trimmed of blanks.
QString remainder(const QString& sentence, const OrdinalMatch& match);

// Ordinals.
struct ClauseScan {
    int clauses = 0;
    std::vector<OrdinalMatch> ordinals;
};
// Each ordinal that opens a clause of the sentence, and the clause count.
ClauseScan clauseScan(const QString& sentence, bool stripTics);
// The ordinal that opens a line or sentence (after an optional "and").
std::optional<OrdinalMatch> leadingOrdinal(const QString& text);
// Text a rewrite dropped that is only separators, a connector and at most
// one ordinal phrase; with the text after it, the ordinal must stay one
// when read together with what follows.
bool isRemovableFragment(const QString& fragment);
bool isRemovableFragment(const QString& fragment, const QString& followedBy);
// An ordinal word anywhere (a task run never has one).
const Regex& ordinalWord();
// The ordinal list the pairs make, or none.
std::optional<Result> ordinalList(const QStringList& body, const std::vector<OrdinalPair>& ordinals,
                                  const std::vector<int>& clauseCounts, std::optional<int> announced,
                                  const Result& base);

// Frames that keep numbering as prose.
std::optional<Exclusion> frameExclusion(const QString& clause);
bool isNarrative(const QString& sentence);

// Instructions and requests.
bool isImperative(const QString& sentence);
bool isRequestSentence(const QString& sentence);
bool itemRequest(const QString& text, bool french);
bool isInfinitive(const QString& word);
const Regex& chineseRequest();
// One of the English, French or Chinese modal request forms opens the classified text.
bool matchesRequestExpression(const QString& classifiedText);
bool opensWithChineseVerb(const QString& classifiedText);
// A need-introduction pattern matches the classified text.
bool matchesNeedIntro(const QString& classifiedText);
const QSet<QString>& pronounOrDeterminer();

// The layout intent of a whole transcript. It depends on the text alone,
// never on the target application, so it takes no category.
Result analyze(const QString& transcript);

// After a list.
bool opensWithAfterthought(const QString& sentence);
bool refersBackToOneItem(const QString& sentence);
bool isQuestion(const QString& sentence);
bool endsWithQuestionOrExclamation(const QString& sentence);

// Topic shifts.
const QStringList& strongTopicShifts();
std::optional<QString> strongTopicShiftMarker(const QString& sentence);
bool opensWithStrongTopicShift(const QString& sentence);
bool opensTopicShiftTail(const QStringList& sentences, qsizetype at);
bool qualifiesAsTopicShift(const QStringList& sentences, qsizetype at);
QSet<QString> qualifyingTopicShiftMarkers(const QStringList& sentences);
QStringList topicSentences(const Sentences& sentences);
QSet<QString> qualifyingTopicShiftMarkersOfTranscript(const QString& transcript);
bool transcriptHasSentenceOpeningWith(const QString& transcript, const QString& marker);
}
