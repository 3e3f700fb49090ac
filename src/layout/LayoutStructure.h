#pragma once
// Checking the layout of an accepted rewrite against the spoken intent:
// list markers, the command-line guard, invented headings and word tokens.
#include "layout/LayoutCheck.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace LayoutStructure {
struct Marker {
    bool bullet = false;
    std::optional<int> number;
    qsizetype length = 0;
    bool operator==(const Marker&) const = default;
};

struct WordToken {
    QString text;
    qsizetype start = 0;
    qsizetype length = 0;
    bool operator==(const WordToken&) const = default;
};

// One sentence of the accepted text, trimmed, with the range of the trimmed
// sentence in that text (UTF-16).
struct Span {
    qsizetype start = 0;
    qsizetype length = 0;
    QString text;
    bool operator==(const Span&) const = default;
};

// A one-paragraph rewrite cut into the parts of a letter.
struct Letter {
    QString greeting;
    std::vector<Span> body;
    // The last sentence unchanged, or the sign-off phrase with its
    // punctuation, a line feed, and the name with its final mark.
    QString closing;
    bool operator==(const Letter&) const = default;
};

// The sentence spans of the text, or of the part [from, from + length).
std::vector<Span> spans(const QString& text, std::optional<std::pair<qsizetype, qsizetype>> range = std::nullopt);
std::optional<Letter> parseLetter(const std::vector<Span>& spans, const QString& source);

// The list marker at the start of a line ("- ", "• ", "1. ", "12) ").
std::optional<Marker> marker(const QString& line);
// Whether a list line starts with a typed command whose first word (given
// lower-cased) must keep its case.
bool startsCommandLine(const QString& line, const QString& word);
bool isCommandArgument(const QString& token);
QString bareToken(const QString& token);
// A colon-ended line above a list made only of words the speaker never said.
bool inventedHeading(const QString& line, const QString& transcript);
// Every word token (one Han character, or a run of other letters and digits
// with inner apostrophes) with its range, case unchanged.
std::vector<WordToken> wordTokens(const QString& text);
}

namespace LayoutIntent {
// One lower-case word is a task verb (the English lexicon or a French imperative).
bool isLexiconVerb(const QString& word);
}
