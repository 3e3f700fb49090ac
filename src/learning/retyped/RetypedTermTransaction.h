#pragma once
// The pure model of one explicit correction: right after a dictation, the
// user selects a whole word (or up to three) of the dictated text and types
// a replacement over it. The transaction predicts the field's length and
// caret after every key, refuses anything that is not a clean retype of one
// term, and finally asks the eligibility rules whether the replacement is a
// term worth learning. Positions are UTF-16 units. No clock, reader or lock:
// its session feeds it under its own lock.
#include "core/EnumTable.h"
#include "learning/eligibility/CorrectionEligibility.h"
#include "platform/TextRange.h"

#include <QString>
#include <optional>

class RetypedTermTransaction {
public:
    enum class Failure { outside, selection, boundary, budget, unexpectedChange, unsupported };
    static QString rawValue(Failure failure);

    RetypedTermTransaction(const QString& delivered, int start, int countAfter, TextRange caretAfter);

    void sample(int count, TextRange selection);
    void selectionMoved() { m_needsSelectionSample = true; }
    void type(const QString& text);
    void backspace();
    CorrectionEligibility::Verdict verdict() const;
    void clear();

    int start() const { return m_start; }
    int end() const { return m_start + int(m_original.size()); }
    const QString& original() const { return m_original; }
    const QString& replacement() const { return m_replacement; }
    std::optional<TextRange> replacementRange() const { return m_replacementRange; }
    std::optional<TextRange> originalReplacementRange() const { return m_originalReplacementRange; }
    std::optional<QString> precedingCandidate() const { return m_precedingCandidate; }
    TextRange selected() const { return m_selected; }
    std::optional<Failure> failure() const { return m_failure; }
    bool needsSelectionSample() const { return m_needsSelectionSample; }
    int retypes() const { return m_retypes; }
    int expectedCount() const;
    std::optional<TextRange> expectedCaret() const;
    bool hasReplacement() const { return m_replacementRange.has_value(); }

    // Whether offset `i` of `text` starts a composed character sequence (or
    // is either end).
    static bool boundary(int i, const QString& text);

private:
    bool wholeTerm(const TextRange& range) const;
    void fail(Failure failure);
    static bool inside(const TextRange& selection, const TextRange& span);
    QString replacedOriginal(const QString& with) const;

    int m_start;
    QString m_original;
    int m_originalCount;
    TextRange m_selected;
    std::optional<TextRange> m_replacementRange;
    QString m_replacement;
    std::optional<Failure> m_failure;
    bool m_needsSelectionSample = false;
    std::optional<TextRange> m_originalReplacementRange;
    std::optional<QString> m_precedingCandidate;
    int m_retypes = 0;
    bool m_replaceAgain = false;
};

struct RetypedTermFailureRow {
    RetypedTermTransaction::Failure value;
    QStringView raw;
};

template <>
struct EnumTable<RetypedTermTransaction::Failure> {
    static constexpr std::array<RetypedTermFailureRow, 6> rows{{
        {RetypedTermTransaction::Failure::outside, u"outside"},
        {RetypedTermTransaction::Failure::selection, u"selection"},
        {RetypedTermTransaction::Failure::boundary, u"boundary"},
        {RetypedTermTransaction::Failure::budget, u"budget"},
        {RetypedTermTransaction::Failure::unexpectedChange, u"unexpected-change"},
        {RetypedTermTransaction::Failure::unsupported, u"unsupported"},
    }};
};
static_assert(enumRowsInDeclarationOrder<RetypedTermTransaction::Failure>());
