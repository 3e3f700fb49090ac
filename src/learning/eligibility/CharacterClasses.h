#pragma once
// The character classes of the correction analysis. A "character" is one
// extended grapheme cluster (a letter with its marks, a whole emoji sequence);
// a class looks at the cluster's first scalar unless it says otherwise.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace CharacterClasses {

// The grapheme clusters of a text, in order.
QStringList characters(const QString& text);
// The same as views into the text, for passes over a whole field that must
// not allocate per character; the text must outlive them.
using Views = std::vector<QStringView>;
Views characterViews(QStringView text);
QString joined(const Views& characters, qsizetype from, qsizetype to);
// The number of grapheme clusters of a text.
qsizetype count(QStringView text);
char32_t firstScalar(QStringView character);
// Calls `visit` with each Unicode scalar of the text, in order.
template <typename Visit>
void forEachScalar(QStringView text, Visit visit)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            visit(QChar::surrogateToUcs4(text[i], text[i + 1]));
            ++i;
        } else {
            visit(char32_t(text[i].unicode()));
        }
    }
}

bool isLetter(QStringView character); // Alphabetic
bool isNumber(QStringView character); // any Unicode numeric type
bool isWhiteSpace(QStringView character); // White_Space
bool isUppercase(QStringView character);
bool isLowercase(QStringView character);
bool isLetterOrNumber(QStringView character);
bool hasIdeographicScalar(QStringView character);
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
