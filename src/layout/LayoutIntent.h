#pragma once
// Reading a transcript's layout intent from its words: the sentence and
// script primitives, letters, topic shifts and the analysis. Pure functions
// over tables built once.
#include "layout/LayoutIntentResult.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

class Regex;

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
QStringList wordList(const QString& text);
std::optional<qsizetype> nextSeparator(const QString& text, qsizetype from);
std::optional<int> numberValue(const QString& text);
std::optional<QChar> lastMark(const QString& sentence);
qsizetype leadingWhitespace(const QString& text);
bool isHan(QStringView character);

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
