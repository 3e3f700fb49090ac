#include "textrules/CharacterBoundaries.h"

#include "core/text/IcuText.h"

#include <QStringList>
#include <algorithm>
#include <memory>
#include <unicode/brkiter.h>

namespace {
// Break iterators carry state: each use clones the one prototype, which is
// much cheaper than building one from the rules.
std::unique_ptr<icu::BreakIterator> characterIterator()
{
    static const std::unique_ptr<icu::BreakIterator> prototype = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !it)
            qFatal("ICU break iterator data is missing: %s", u_errorName(status));
        return it;
    }();
    return std::unique_ptr<icu::BreakIterator>(prototype->clone());
}
}

namespace {
// Code units that always form a character of their own: below the first
// combining marks (U+0300), except CR (it joins a following LF); the
// dashes, curly quotes, ellipsis and other general punctuation (but the
// joiners, separators and direction marks around them) and the currency
// signs, which dictation is full of; and the CJK ideographs and
// punctuation. None of them combines with a neighbour that is itself one
// of them, so a text made only of them breaks at every code unit.
// The supplementary and tertiary ideographic planes: CJK ideographs only,
// none of which combines with a neighbour.
bool isAstralIdeograph(char32_t scalar)
{
    return scalar >= 0x20000 && scalar <= 0x3FFFD;
}

bool standsAlone(char16_t u)
{
    return (u < 0x300 && u != u'\r') || (u >= 0x2010 && u <= 0x2027) || (u >= 0x2030 && u <= 0x205E)
        || (u >= 0x20A0 && u <= 0x20C0) || (u >= 0x3000 && u <= 0x3029) || (u >= 0x3030 && u <= 0x303F)
        || (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xFF01 && u <= 0xFF5E);
}
}

CharacterBoundaries::CharacterBoundaries(const QString& text)
    : m_text(text)
{
    // Ideographs past the first plane (a surrogate pair each) are
    // characters of their own as well: such text needs a scan, not the
    // break iterator.
    bool scannable = true;
    bool pairs = false;
    for (qsizetype i = 0; i < text.size() && scannable; ++i) {
        const char16_t u = text[i].unicode();
        if (standsAlone(u))
            continue;
        scannable = QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()
            && isAstralIdeograph(QChar::surrogateToUcs4(text[i], text[i + 1]));
        pairs = true;
        ++i;
    }
    m_simple = scannable && !pairs;
    if (m_simple)
        return;
    m_starts.reserve(text.size() + 1);
    if (scannable) {
        for (qsizetype i = 0; i < text.size(); i += text[i].isHighSurrogate() ? 2 : 1)
            m_starts.push_back(i);
        m_starts.push_back(text.size());
        return;
    }
    m_starts.push_back(0);
    const auto alias = IcuText::alias(text);
    auto it = characterIterator();
    it->setText(alias);
    it->first();
    for (int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next())
        m_starts.push_back(b);
}

bool CharacterBoundaries::isBoundary(qsizetype position) const
{
    if (m_simple)
        return position >= 0 && position <= m_text.size();
    return std::binary_search(m_starts.begin(), m_starts.end(), position);
}

qsizetype CharacterBoundaries::startOfCharacterAt(qsizetype position) const
{
    if (position >= m_text.size())
        return m_text.size();
    if (position <= 0)
        return 0;
    if (m_simple)
        return position;
    const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), position);
    return *(it - 1);
}

QString CharacterBoundaries::characterAt(qsizetype position) const
{
    if (position < 0 || position >= m_text.size())
        return {};
    if (m_simple)
        return QString(m_text[position]);
    const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), position);
    const qsizetype start = *(it - 1);
    const qsizetype end = it == m_starts.end() ? m_text.size() : *it;
    return m_text.mid(start, end - start);
}

QStringList CharacterBoundaries::characters() const
{
    QStringList out;
    if (m_simple) {
        out.reserve(m_text.size());
        for (const QChar c : m_text)
            out << QString(c);
        return out;
    }
    out.reserve(static_cast<qsizetype>(m_starts.size()));
    for (size_t i = 0; i + 1 < m_starts.size(); ++i)
        out << m_text.mid(m_starts[i], m_starts[i + 1] - m_starts[i]);
    return out;
}
