#pragma once
// Where the user-perceived characters (extended grapheme clusters) of a text
// begin, in UTF-16 units. The text rules report UTF-16 ranges; before one is
// cut out or replaced it is checked against these boundaries, so no edit
// ever splits a surrogate pair, an emoji sequence or a letter from its marks.
#include <QString>
#include <vector>

class CharacterBoundaries {
public:
    explicit CharacterBoundaries(const QString& text);

    // True at 0, at the text's end and between two characters.
    bool isBoundary(qsizetype position) const;
    // The start of the character that contains the position (the position
    // itself when it is a boundary); positions past the end give the end.
    qsizetype startOfCharacterAt(qsizetype position) const;
    // The character that contains the position; empty outside the text.
    QString characterAt(qsizetype position) const;
    // The characters in text order.
    QStringList characters() const;

    // The start of every character, ascending, the text's end included.
    // Empty when every code unit is a character of its own (`simple()`).
    const std::vector<qsizetype>& starts() const { return m_starts; }
    bool simple() const { return m_simple; }

private:
    const QString& m_text;
    // Text whose every code unit is a whole character (no surrogates,
    // combining marks, joiners, variation selectors, CR, Hangul jamo...)
    // needs no break iterator: most transcripts.
    bool m_simple = false;
    std::vector<qsizetype> m_starts;
};
