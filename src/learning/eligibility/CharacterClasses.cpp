#include "learning/eligibility/CharacterClasses.h"

#include "core/text/TextUtils.h"

#include <QTextBoundaryFinder>
#include <string>
#include <unicode/uchar.h>

namespace CharacterClasses {

QStringList characters(const QString& text)
{
    QStringList result;
    if (text.isEmpty())
        return result;
    // ASCII needs no cluster search except for CR LF, which is one cluster.
    bool plain = true;
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            plain = false;
            break;
        }
    }
    if (plain) {
        result.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                result.append(text.mid(i, 2));
                ++i;
            } else {
                result.append(QString(text[i]));
            }
        }
        return result;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        if (end > start)
            result.append(text.mid(start, end - start));
        start = end;
    }
    return result;
}

char32_t firstScalar(const QString& character)
{
    if (character.isEmpty())
        return 0;
    const QChar first = character[0];
    if (first.isHighSurrogate() && character.size() > 1 && character[1].isLowSurrogate())
        return QChar::surrogateToUcs4(first, character[1]);
    return first.unicode();
}

bool scalarIsLetter(char32_t scalar)
{
    return u_hasBinaryProperty(UChar32(scalar), UCHAR_ALPHABETIC);
}

bool isLetter(const QString& character)
{
    return !character.isEmpty() && scalarIsLetter(firstScalar(character));
}

bool isNumber(const QString& character)
{
    if (character.isEmpty())
        return false;
    const char32_t scalar = firstScalar(character);
    if (u_getIntPropertyValue(UChar32(scalar), UCHAR_NUMERIC_TYPE) != U_NT_NONE)
        return true;
    // Numeral ideographs the Unicode Han database gives a numeric value but
    // ICU's numeric type leaves out (large powers of ten and "two").
    static const std::u32string numerals = U"两京垓秭穣穰溝沟澗涧正載载極";
    return numerals.find(scalar) != std::u32string::npos;
}

bool isLetterOrNumber(const QString& character)
{
    return isLetter(character) || isNumber(character);
}

bool isWhiteSpace(const QString& character)
{
    return !character.isEmpty() && u_hasBinaryProperty(UChar32(firstScalar(character)), UCHAR_WHITE_SPACE);
}

namespace {
bool singleScalar(const QString& character)
{
    return character.size() == 1 || (character.size() == 2 && character[0].isHighSurrogate());
}
bool isCased(const QString& character)
{
    if (singleScalar(character))
        return u_hasBinaryProperty(UChar32(firstScalar(character)), UCHAR_CASED);
    return character.toUpper() != character || character.toLower() != character;
}
}

bool isUppercase(const QString& character)
{
    if (character.isEmpty())
        return false;
    if (singleScalar(character))
        return u_hasBinaryProperty(UChar32(firstScalar(character)), UCHAR_UPPERCASE);
    return character.toUpper() == character && isCased(character);
}

bool isLowercase(const QString& character)
{
    if (character.isEmpty())
        return false;
    if (singleScalar(character))
        return u_hasBinaryProperty(UChar32(firstScalar(character)), UCHAR_LOWERCASE);
    return character.toLower() == character && isCased(character);
}

bool hasIdeographicScalar(const QString& character)
{
    for (char32_t scalar : character.toUcs4()) {
        if (u_hasBinaryProperty(UChar32(scalar), UCHAR_IDEOGRAPHIC))
            return true;
    }
    return false;
}

QString widthFolded(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - 0xFEE0));
        else if (u == 0x3000)
            c = QChar(u' ');
    }
    return result;
}

QString withoutWhiteSpace(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t scalar = text[i].unicode();
        qsizetype width = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            scalar = QChar::surrogateToUcs4(text[i], text[i + 1]);
            width = 2;
        }
        if (!u_hasBinaryProperty(UChar32(scalar), UCHAR_WHITE_SPACE))
            result.append(text.mid(i, width));
        i += width - 1;
    }
    return result;
}

QString folded(const QString& text, bool diacriticInsensitive, bool removeWhiteSpace)
{
    bool ascii = true;
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    QString result;
    if (ascii) {
        result = text.toLower();
    } else {
        TextUtils::FoldOptions options;
        options.caseInsensitive = true;
        options.diacriticInsensitive = diacriticInsensitive;
        result = TextUtils::folded(widthFolded(text), options);
    }
    return removeWhiteSpace ? withoutWhiteSpace(result) : result;
}

QString canonical(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return TextUtils::nfc(text);
    }
    return text;
}

QStringList whiteSpaceWords(const QString& text)
{
    QStringList words;
    QString current;
    for (const QString& c : characters(text)) {
        if (isWhiteSpace(c)) {
            if (!current.isEmpty())
                words.append(std::exchange(current, QString()));
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        words.append(current);
    return words;
}

QString commonForm(const QString& word)
{
    QString form = word.toLower();
    form.replace(QChar(0x2019), QLatin1Char('\''));
    return form;
}

}
