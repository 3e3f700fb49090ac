#pragma once
// Puts transcript pieces (sections of a recording, soft-committed items of
// a realtime session) together the way a reader expects: no space between
// CJK characters or after CJK punctuation, one space between words
// otherwise, a capital the transcriber gave to a piece that merely continues
// the sentence lowered, and the period or ellipsis it put before such a
// piece removed. Pure functions, callable from any thread.
#include <QString>
#include <QStringList>
#include <optional>

namespace TranscriptJoining {

QString join(const QStringList& pieces);
// Like join, and drops a continuation mark before a piece that continues the sentence.
QString joinPieces(const QStringList& pieces);
// joinPieces without a trailing continuation mark: the part of a growing
// transcript later pieces cannot change.
QString stablePrefix(const QStringList& pieces);
bool continuesSentence(const QString& piece);
// The text without its final period or ellipsis, or none when that mark
// ends a sentence that must keep it (an abbreviation, a dotted word, CJK).
std::optional<QString> withoutContinuationMark(const QString& text);
// On one user-perceived character, which may hold several code points.
bool isCJK(const QString& character);
bool isCJKPunctuation(const QString& character);

}
