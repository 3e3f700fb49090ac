#pragma once
// Sentences and paragraphs of a cleaned dictation: the one sentence splitter
// of the layout code, the length measure in which an ideograph counts three,
// the opening-word tests, spoken breaks, list introductions, and the
// paragraph pass. Pure functions; the patterns and tables are built once.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Regex;

namespace ParagraphLayout {
inline constexpr int minimumLength = 600;
inline constexpr int minimumLengthForSentenceCount = 300;
inline constexpr int minimumSentences = 7;
inline constexpr int minimumParagraphSentences = 2;
inline constexpr int maximumParagraphSentences = 4;
inline constexpr int maximumJoinSentences = 6;
inline constexpr int maximumJoinLength = 700;

// The sentences in order, each with the blanks after it, so joined they give
// the text back (less pieces that were only blanks).
QStringList split(const QString& text);
int weightedLength(const QString& text);
bool isLong(const QString& text);
bool startsWithMarker(const QString& sentence);
bool startsWithRequest(const QString& sentence);
bool hasSpokenBreak(const QString& transcript);
QString separatingListIntro(const QString& text);

// The paragraph pass: changes only line breaks and the blanks next to them.
QString apply(const QString& text, bool prose = false, const std::optional<QString>& transcript = std::nullopt,
              bool rejoinFragments = true);
std::optional<QString> joinedShortMessage(const QString& text, const std::optional<QString>& transcript);
QString rejoinedFragments(const QString& text, const QString& transcript);
QString splitLongParagraphs(const QString& text);
std::vector<int> breaks(const QStringList& sentences, bool requests);

// The shared line patterns.
const Regex& listItem();
const Regex& greeting();
bool isCloser(QChar c);
}
