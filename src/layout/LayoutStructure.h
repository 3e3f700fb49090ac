#pragma once
// Checking the layout of an accepted rewrite against the spoken intent:
// list markers, the command-line guard, invented headings and word tokens.
#include "core/text/Regex.h"
#include "layout/LayoutCheck.h"
#include "layout/LayoutIntentResult.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>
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

// What the repairs need to know of the target application (cleanup, above
// layout, maps its category onto these).
struct Target {
    // An AI assistant: list lines keep the case they were typed in.
    bool assistant = false;
    // E-mail and other applications: a letter is laid out as one.
    bool letterLayout = false;
};

// Everything one check works with, built once per `apply`.
struct Context {
    QString transcript;
    LayoutIntent::Result intent;
    Target target;
    // The user's vocabulary: a list line that opens with a term keeps its form.
    QStringList dictionary;
};

// What a list rebuild produced: the text, the ranges of the accepted text
// it left out by rule (spoken ordinals and their connectors), and the list
// shape the text must show.
struct Built {
    QString text;
    std::vector<Regex::Range> removed;
    std::optional<int> items;
    bool numbered = false;
};
using Rebuilt = std::variant<Built, Refusal>;

// Checks the layout of an accepted rewrite against the spoken intent and
// repairs it where every word survives; otherwise the text comes back as
// it was, with the reason.
Result apply(const QString& accepted, const QString& transcript, const LayoutIntent::Result& intent, Target target,
             const QStringList& dictionary);
// Reports how a laid-out text agrees with the intent; with corrections it
// may hand over to the letter-body and detach repairs.
Result validate(const QString& text, const Context& ctx, bool corrections);
// Why a repaired text may not replace the accepted one, or nothing.
std::optional<Refusal> verify(const QString& fixed, const QString& accepted, const std::vector<Regex::Range>& removed,
                              std::optional<int> items, bool numbered, const Context& ctx);

// A spoken ordinal list rebuilt as numbered lines from the accepted text.
Rebuilt rebuildOrdinal(const std::vector<Span>& spans, const QString& source, const Context& ctx);
// One bulleted line per spoken task.
Rebuilt rebuildTasks(const std::vector<Span>& spans, const QString& source, const Context& ctx);
struct Slice {
    QString text;
    qsizetype start = 0;
};
// The source of the range without the removed ranges, trimmed, and where
// its first kept character is.
Slice slice(Regex::Range range, const std::vector<Regex::Range>& removed, const QString& source);
// The line with its first letter upper-cased unless the word must keep its case.
QString capitalized(const QString& text, qsizetype at, const QString& source, const Context& ctx);
// The introduction ending in a colon, or none when it cannot end in one.
std::optional<QString> withColon(const QString& text, LayoutIntent::Script script);
bool hasListShape(const QString& text, int items, bool numbered);
// The repair kept every word token and question mark of the accepted text,
// apart from the removed ranges and a line's first letter upper-cased.
bool conservesTokens(const QString& accepted, const std::vector<Regex::Range>& removed, const QString& fixed);

// A letter whose single body line still holds the spoken ordinals.
std::optional<Result> letterBody(const QString& text, const QStringList& lines, const Context& ctx);
// An afterthought written as one extra last list item, set off after the list.
Result detach(const QString& text, const QStringList& lines, qsizetype last, const Context& ctx);

// A candidate that numbered the spoken ordinals and is otherwise near-verbatim.
bool acceptsNumberedNearVerbatim(const QString& source, const QString& candidate, const LayoutIntent::Result& intent,
                                 const std::optional<QStringList>& languages);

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
