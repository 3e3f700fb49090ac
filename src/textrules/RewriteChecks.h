#pragma once
// The local checks of a model's rewrite that layout runs too, before any
// verifier is asked: the basic checks (nothing lost: addresses, literals,
// mixed-language words, numbers, brackets), a list layout that moves a
// condition's or negation's scope, near-verbatim for the dictation
// languages, and the stance words the rewrite lost. Pure and cheap; every
// pattern is compiled once and shared read-only between threads. The rest
// of the rewrite verification (the verifier and the reading of its reply)
// is cleanup's, in cleanup/verification/RewriteVerification.h.
#include "core/text/Regex.h"
#include "product/Replacement.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace RewriteVerification {

// A stance word the speaker said and the rewrite lost.
struct StickyWord {
    QString label; // the group's label, or "number"
    QString spoken; // as the transcript has it
    QStringList contexts; // up to three snippets around where it was said
    QString context() const { return contexts.isEmpty() ? QString() : contexts.first(); }
    bool operator==(const StickyWord&) const = default;
};

struct NumberDifferences {
    QStringList missing;
    QStringList added;
    bool operator==(const NumberDifferences&) const = default;
};

// Basic checks: the name of the first failing one ("empty", "email",
// "literal", "mixed", "numbers", "brackets"), or none.
std::optional<QString> basicCheckFailure(const QString& raw, const QString& rewritten);
bool passesBasicChecks(const QString& raw, const QString& rewritten);
// Written numbers and clock times ("3 pm" as "3"), in ascending order.
QStringList numericTokens(const QString& text);
NumberDifferences numberDifferences(const QString& raw, const QString& rewritten);
// The rewrite differs in numbers only by a list numbering 1, 2, … nobody said.
bool onlyUnspokenListNumbersDiffer(const QString& raw, const QString& rewritten);
// Brackets a speaker cannot say that the rewrite has beyond the transcript's.
QStringList addedBrackets(const QString& raw, const QString& rewritten);

// Layout scope and near-verbatim.
bool requiresLayoutVerification(const QString& raw, const QString& rewritten);
bool isNearVerbatim(const QString& raw, const QString& rewritten, const QList<Replacement>& replacements,
                    const std::optional<QStringList>& languages);

// Sticky words.
QList<StickyWord> missingStickyWords(const QString& raw, const QString& rewritten);
QString spokenContext(const QString& text, Regex::Range range, int before, int after);
// A pattern finding one phrase in running text; none for a phrase without words.
std::optional<Regex> phrasePattern(const QString& phrase);
QStringList clauseWords(const QString& text);
const QSet<QString>& clauseStopWords();
// Letters and digits only, lower-cased, full-width forms folded.
QString squeezed(const QString& text);
}
