#pragma once
// One text as the meaning guard reads it, analysed once. The guard asks the
// same things of a transcript and of the cleaned text for several rules in
// turn (its word runs for the number, currency and negation rules, its
// tokens, its comparison form); each is worked out the first time a rule
// asks and kept, so a rule that needs only word runs never pays for tokens
// or lemmas. It belongs to one thread: the fields fill in on first use.
#include "textrules/CandidateMatches.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class TextAnalysis {
public:
    explicit TextAnalysis(QString text);
    ~TextAnalysis();
    TextAnalysis(const TextAnalysis&) = delete;
    TextAnalysis& operator=(const TextAnalysis&) = delete;

    const QString& text() const { return m_text; }
    // `CandidateMatches::asciiWordRuns`: absent for text outside ASCII.
    const std::optional<std::vector<CandidateMatches::WordRun>>& asciiWordRuns() const;
    // `CandidateMatches::wordStarts`.
    const std::vector<qsizetype>& wordStarts() const;
    // `MeaningGuard::comparisonTokens`.
    const QStringList& comparisonTokens() const;
    // The lemmas of every distinct comparison token, for the missing-word
    // test against this text.
    const QSet<QString>& comparisonTokenSet() const;
    const QSet<QString>& comparisonLemmas() const;
    // The text's `MeaningGuard::comparisonText`, analysed in its turn.
    const TextAnalysis& comparison() const;

private:
    QString m_text;
    mutable std::optional<std::optional<std::vector<CandidateMatches::WordRun>>> m_asciiWordRuns;
    mutable std::optional<std::vector<qsizetype>> m_wordStarts;
    mutable std::optional<QStringList> m_comparisonTokens;
    mutable std::optional<QSet<QString>> m_comparisonTokenSet;
    mutable std::optional<QSet<QString>> m_comparisonLemmas;
    mutable std::unique_ptr<TextAnalysis> m_comparison;
};
