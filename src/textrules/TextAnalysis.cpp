#include "textrules/TextAnalysis.h"

#include "textrules/MeaningGuard.h"

TextAnalysis::TextAnalysis(QString text)
    : m_text(std::move(text))
{
}

TextAnalysis::~TextAnalysis() = default;

const std::optional<std::vector<CandidateMatches::WordRun>>& TextAnalysis::asciiWordRuns() const
{
    if (!m_asciiWordRuns)
        m_asciiWordRuns = CandidateMatches::asciiWordRuns(m_text);
    return *m_asciiWordRuns;
}

const std::vector<qsizetype>& TextAnalysis::wordStarts() const
{
    if (!m_wordStarts)
        m_wordStarts = CandidateMatches::wordStarts(m_text);
    return *m_wordStarts;
}

const QStringList& TextAnalysis::comparisonTokens() const
{
    if (!m_comparisonTokens)
        m_comparisonTokens = MeaningGuard::comparisonTokens(m_text);
    return *m_comparisonTokens;
}

const QSet<QString>& TextAnalysis::comparisonTokenSet() const
{
    if (!m_comparisonTokenSet) {
        const QStringList& tokens = comparisonTokens();
        m_comparisonTokenSet = QSet<QString>(tokens.begin(), tokens.end());
    }
    return *m_comparisonTokenSet;
}

const QSet<QString>& TextAnalysis::comparisonLemmas() const
{
    if (!m_comparisonLemmas) {
        const QSet<QString>& tokens = comparisonTokenSet();
        // Most words are their own only lemma: room for those and a few more.
        QSet<QString> out;
        out.reserve(tokens.size() * 2);
        for (const QString& token : tokens)
            MeaningGuard::addLemmas(token, out);
        m_comparisonLemmas = std::move(out);
    }
    return *m_comparisonLemmas;
}

const TextAnalysis& TextAnalysis::comparison() const
{
    if (!m_comparison)
        m_comparison = std::make_unique<TextAnalysis>(MeaningGuard::comparisonText(m_text));
    return *m_comparison;
}
