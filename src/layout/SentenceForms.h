#pragma once
// The word-level tests the sentence predicates share: tokens, past and
// participle forms, where a clause ends after a word, report and status
// forms, and the frames that let a sentence announce items.
#include "core/text/Regex.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace LayoutIntent {
// The words of a prepared (classified) sentence with their ranges in it.
struct Words {
    QString text;
    QStringList words;
    std::vector<Regex::Range> ranges;

    explicit Words(const QString& preparedText);
    qsizetype size() const { return words.size(); }
    const QString& at(qsizetype i) const { return words.at(i); }
    // The word at i, or the empty string past the end.
    QString value(qsizetype i) const { return i >= 0 && i < words.size() ? words.at(i) : QString(); }
};

// Words split at apostrophes: "j'ai" gives "j'", "ai"; "we've" gives "we", "'ve".
QStringList narrativeTokens(const QString& preparedText);
// The words of the classified form with their case kept.
QStringList casedWords(const QString& sentence);

bool isNumberWord(const QString& word);
bool isAllDigits(const QString& word);
bool startsUpperCase(const QString& word);
bool isEnglishPast(const QString& word);
bool isEnglishReportForm(const QString& word);
bool isFrenchParticipleForm(const QString& word);

// A comma, semicolon or colon right after word i.
bool isSeparated(qsizetype i, const Words& words);
// A particle at i ends its clause.
bool particleEnds(qsizetype i, const Words& words);
// A past form at i ends its clause or takes an object.
bool pastFormEnds(qsizetype i, const Words& words);
// The first index from `from` that is no adverb (never past the last token).
qsizetype pastAdverbs(const QStringList& tokens, qsizetype from, bool english);
bool haveObject(const QStringList& tokens, qsizetype at, bool english);

const Regex& chineseCompletedReport();
bool hasReportForm(const QString& sentence);
bool opensCompletedReport(const QString& sentence);
bool opensCompletedHaveReport(const QString& sentence);
bool opensAdverbedPastReport(const QString& sentence);
bool subjectFramesSupported(const QString& sentence);
bool opensWithNamedSubject(const QString& sentence);

// Status statements opened by a noun ("Test failed.", "Build green.").
bool isNounBeforePastForm(const QString& preparedText, const QStringList& cased);
bool verbFormAfterNoun(const Words& words);
bool prepositionalSubject(const Words& words, const QStringList& cased);
bool isPlainNoun(const QString& word);
}

namespace LayoutIntent {
// Whether a bare ordinal (the whole match at `range` of the masked
// sentence) opens a list item rather than plain speech.
bool enumerates(Regex::Range range, const QString& masked, bool french);
// The same for "第" with a numeral; `words` is the ordinal words' range.
bool chineseEnumerates(Regex::Range range, Regex::Range words, const QString& masked);
}
