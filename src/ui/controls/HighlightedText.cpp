#include "ui/controls/HighlightedText.h"

#include "ui/tokens/PortalColor.h"

namespace {

// The text folded for matching (accents dropped, case folded), with the
// position in the original text each folded character came from.
struct Folded {
    QString text;
    QList<int> origin;
};

Folded fold(const QString& text)
{
    Folded folded;
    for (int index = 0; index < text.size();) {
        const char32_t code = text.at(index).isHighSurrogate() && index + 1 < text.size()
            ? QChar::surrogateToUcs4(text.at(index), text.at(index + 1))
            : text.at(index).unicode();
        const int width = QChar::requiresSurrogates(code) ? 2 : 1;
        const QString decomposed = QString::fromUcs4(&code, 1).normalized(QString::NormalizationForm_KD);
        for (const QChar character : decomposed) {
            if (character.isMark())
                continue;
            for (const QChar part : QString(character).toCaseFolded()) {
                folded.text.append(part);
                folded.origin.append(index);
            }
        }
        index += width;
    }
    return folded;
}

}

QList<PortalText::Range> HighlightedText::ranges(const QString& text, const QString& query)
{
    QList<PortalText::Range> found;
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty() || text.isEmpty())
        return found;
    const Folded haystack = fold(text);
    const QString needle = fold(trimmed).text;
    if (needle.isEmpty())
        return found;
    qsizetype from = 0;
    while (from < haystack.text.size()) {
        const qsizetype at = haystack.text.indexOf(needle, from);
        if (at < 0)
            break;
        const qsizetype end = at + needle.size();
        const int start = haystack.origin[at];
        // A match ends where the next folded character starts, so accents
        // that fold to nothing stay with their letter.
        const int stop = end < haystack.origin.size() ? haystack.origin[end] : int(text.size());
        if (stop > start)
            found.append({start, stop - start});
        from = end;
    }
    return found;
}

HighlightedText::HighlightedText(const QString& text, const QString& query, const Portal::TextStyle& style,
                                 DynamicColor colour, QWidget* parent)
    : PortalText(text, style, colour, parent)
{
    setQuery(query);
}

void HighlightedText::setQuery(const QString& query)
{
    setHighlights(ranges(text(), query), Portal::color(Portal::Tokens::highlight));
}
