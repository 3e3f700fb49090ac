#include "learning/retyped/RetypedTermTransaction.h"

#include <QTextBoundaryFinder>

using namespace Qt::Literals::StringLiterals;
using Verdict = CorrectionEligibility::Verdict;
using Reason = CorrectionEligibility::Reason;

namespace {
bool isWordCharacter(char32_t c)
{
    return QChar::isLetterOrNumber(c) || c == U'_' || c == U'\'' || c == U'\u2019';
}

char32_t scalarBefore(const QString& s, int i)
{
    if (i >= 2 && QChar::isLowSurrogate(s[i - 1].unicode()) && QChar::isHighSurrogate(s[i - 2].unicode()))
        return QChar::surrogateToUcs4(s[i - 2], s[i - 1]);
    return s[i - 1].unicode();
}

char32_t scalarAt(const QString& s, int i)
{
    if (i + 1 < s.size() && QChar::isHighSurrogate(s[i].unicode()) && QChar::isLowSurrogate(s[i + 1].unicode()))
        return QChar::surrogateToUcs4(s[i], s[i + 1]);
    return s[i].unicode();
}
}

QString RetypedTermTransaction::rawValue(Failure failure)
{
    return ::rawValue(failure);
}

RetypedTermTransaction::RetypedTermTransaction(const QString& delivered, int start, int countAfter,
                                               TextRange caretAfter)
    : m_start(start)
    , m_original(delivered)
    , m_originalCount(countAfter)
    , m_selected(caretAfter)
{
}

bool RetypedTermTransaction::boundary(int i, const QString& text)
{
    const int length = int(text.size());
    if (i == 0 || i == length)
        return true;
    if (i < 0 || i > length)
        return false;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(i);
    return finder.isAtBoundary();
}

int RetypedTermTransaction::expectedCount() const
{
    if (!m_originalReplacementRange)
        return m_originalCount;
    return m_originalCount - int(m_originalReplacementRange->length) + int(m_replacement.size());
}

std::optional<TextRange> RetypedTermTransaction::expectedCaret() const
{
    if (!m_replacementRange)
        return std::nullopt;
    return TextRange{m_replacementRange->end(), 0};
}

void RetypedTermTransaction::fail(Failure failure)
{
    if (!m_failure)
        m_failure = failure;
}

bool RetypedTermTransaction::inside(const TextRange& selection, const TextRange& span)
{
    return selection.location >= span.location && selection.length >= 0 && selection.end() <= span.end();
}

bool RetypedTermTransaction::wholeTerm(const TextRange& range) const
{
    const int r = int(range.location) - m_start;
    const int n = int(range.length);
    if (n <= 0 || n > CorrectionEligibility::maximumTermUTF16 || r < 0 || r + n > m_original.size())
        return false;
    if (!boundary(r, m_original) || !boundary(r + n, m_original))
        return false;
    if (r > 0 && isWordCharacter(scalarBefore(m_original, r)))
        return false;
    if (r + n < m_original.size() && isWordCharacter(scalarAt(m_original, r + n)))
        return false;
    const QString term = m_original.mid(r, n);
    if (term.front().isSpace() || term.back().isSpace())
        return false;
    const auto words = CorrectionEligibility::tokens(term).size();
    return words >= 1 && words <= 3;
}

void RetypedTermTransaction::sample(int count, TextRange selection)
{
    if (m_failure)
        return;
    if (count != expectedCount())
        return fail(Failure::unexpectedChange);
    const TextRange span = m_replacementRange.value_or(TextRange{m_start, m_original.size()});
    if (!inside(selection, span))
        return fail(Failure::outside);
    if (m_replacementRange) {
        const int r = int(selection.location - m_replacementRange->location);
        if (!boundary(r, m_replacement) || !boundary(r + int(selection.length), m_replacement))
            return fail(Failure::boundary);
        m_selected = selection;
        if (selection == *m_replacementRange && m_replacementRange->length > 0)
            m_replaceAgain = true;
    } else {
        m_selected = selection;
    }
    m_needsSelectionSample = false;
}

void RetypedTermTransaction::type(const QString& text)
{
    if (m_failure)
        return;
    bool control = false;
    for (const char32_t c : text.toUcs4())
        control = control || QChar::category(c) == QChar::Other_Control;
    if (m_needsSelectionSample || text.isEmpty() || control)
        return fail(Failure::selection);
    if (!m_replacementRange) {
        if (!wholeTerm(m_selected))
            return fail(Failure::selection);
        m_originalReplacementRange = m_selected;
        m_retypes = 1;
        m_replacementRange = TextRange{m_selected.location, 0};
        m_replacement.clear();
        m_selected = TextRange{m_selected.location, 0};
    }
    if (!inside(m_selected, *m_replacementRange))
        return fail(Failure::outside);
    if (m_replaceAgain) {
        if (m_retypes != 1 || !verdict().isEligible())
            return fail(Failure::budget);
        m_precedingCandidate = m_replacement;
        m_retypes = 2;
        m_replaceAgain = false;
    }
    const int r = int(m_selected.location - m_replacementRange->location);
    const int n = int(m_selected.length);
    if (!boundary(r, m_replacement) || !boundary(r + n, m_replacement))
        return fail(Failure::boundary);
    m_replacement.replace(r, n, text);
    if (m_replacement.size() > CorrectionEligibility::maximumTermUTF16)
        return fail(Failure::budget);
    m_replacementRange = TextRange{m_replacementRange->location, m_replacement.size()};
    m_selected = TextRange{m_selected.location + text.size(), 0};
}

void RetypedTermTransaction::backspace()
{
    if (m_failure)
        return;
    if (m_needsSelectionSample || !m_replacementRange || !inside(m_selected, *m_replacementRange))
        return fail(Failure::selection);
    const int r = int(m_selected.location - m_replacementRange->location);
    int from = r;
    int to = r + int(m_selected.length);
    if (m_selected.length == 0) {
        if (r < 1)
            return fail(Failure::outside);
        // The whole composed character sequence before the caret.
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, m_replacement);
        finder.setPosition(r);
        from = int(finder.toPreviousBoundary());
        to = r;
        if (from < 0)
            return fail(Failure::boundary);
    }
    if (!boundary(from, m_replacement) || !boundary(to, m_replacement))
        return fail(Failure::boundary);
    m_replacement.remove(from, to - from);
    m_replacementRange = TextRange{m_replacementRange->location, m_replacement.size()};
    m_selected = TextRange{m_replacementRange->location + from, 0};
}

QString RetypedTermTransaction::replacedOriginal(const QString& with) const
{
    const int r = int(m_originalReplacementRange->location) - m_start;
    QString out = m_original;
    out.replace(r, int(m_originalReplacementRange->length), with);
    return out;
}

Verdict RetypedTermTransaction::verdict() const
{
    if (m_failure || m_needsSelectionSample || !m_originalReplacementRange || m_replacement.isEmpty())
        return Verdict::rejected(Reason::unchanged);
    const int r = int(m_originalReplacementRange->location) - m_start;
    const QString oldTerm = m_original.mid(r, int(m_originalReplacementRange->length));
    const QString composed = m_replacement.normalized(QString::NormalizationForm_C);
    if (composed == oldTerm.normalized(QString::NormalizationForm_C))
        return Verdict::rejected(Reason::unchanged);
    const QString revised = replacedOriginal(m_replacement);
    const QString before = m_precedingCandidate ? replacedOriginal(*m_precedingCandidate) : m_original;
    const Verdict verdict = CorrectionEligibility::classify(before, revised);
    if (!verdict.isEligible() || verdict.term->normalized(QString::NormalizationForm_C) != composed)
        return Verdict::rejected(Reason::notATerm);
    return verdict;
}

void RetypedTermTransaction::clear()
{
    m_original.clear();
    m_replacement.clear();
    m_originalCount = 0;
    m_originalReplacementRange.reset();
    m_precedingCandidate.reset();
    m_replacementRange.reset();
    m_selected = TextRange{0, 0};
    m_failure = Failure::unsupported;
    m_needsSelectionSample = true;
}
