#pragma once
// Chinese dictation with English words inside: whether a model's output kept
// the English words (not translated, dropped or reordered) and added no
// Chinese of its own, and the differences for a repair request. Looks at
// prose only: literals are guarded elsewhere.
#include <QSet>
#include <QString>
#include <QStringList>

namespace MixedLanguageGuard {
struct WordDifferences {
    QStringList missing;
    QStringList added;
};

// Some Han character in the prose other than the five filler ideographs.
bool isMixed(const QString& text);
bool preservesEnglishWords(const QString& transcript, const QString& output);
WordDifferences englishWordDifferences(const QString& transcript, const QString& output);
// No Han character occurs in the output more often than in the transcript.
bool addsNoHan(const QString& transcript, const QString& output);
QStringList missingDiscourseWords(const QString& transcript, const QString& output);
QStringList inTranscriptOrder(const QStringList& words, const QString& transcript);
// Runs of output characters that count as added Chinese, in output order.
QStringList addedHan(const QString& transcript, const QString& output);
// "go go go" as "go".
QStringList collapseRepeats(QStringList words);
const QSet<QString>& discourseWords();
}
