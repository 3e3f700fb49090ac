#pragma once
// The character classes of the correction analysis. A "character" is one
// extended grapheme cluster (a letter with its marks, a whole emoji sequence);
// a class looks at the cluster's first scalar unless it says otherwise.
#include <QString>
#include <QStringList>

namespace CharacterClasses {

// The grapheme clusters of a text, in order.
QStringList characters(const QString& text);
char32_t firstScalar(const QString& character);

bool isLetter(const QString& character); // Alphabetic
bool isNumber(const QString& character); // any Unicode numeric type
bool isWhiteSpace(const QString& character); // White_Space
bool isUppercase(const QString& character);
bool isLowercase(const QString& character);
bool isLetterOrNumber(const QString& character);
bool hasIdeographicScalar(const QString& character);
bool scalarIsLetter(char32_t scalar);

// Case-, diacritic- and width-insensitive form in a fixed (locale-free) way;
// with removeWhiteSpace every white-space character is dropped.
QString folded(const QString& text, bool diacriticInsensitive = true, bool removeWhiteSpace = true);
// Full-width forms to their ordinary forms (the ideographic space to a space).
QString widthFolded(const QString& text);
// The text with every character whose first scalar has White_Space dropped.
QString withoutWhiteSpace(const QString& text);
// The text split at white-space characters, empty pieces dropped.
QStringList whiteSpaceWords(const QString& text);
// The text in canonical composition (NFC), so canonically equivalent
// spellings compare equal; ASCII text is returned as it is.
QString canonical(const QString& text);
// The lower-cased text with every "’" written as "'".
QString commonForm(const QString& word);

}
