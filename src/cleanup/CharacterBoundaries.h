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

private:
    const QString& m_text;
    std::vector<qsizetype> m_starts; // ascending, the end included
};
