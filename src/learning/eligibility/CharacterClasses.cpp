#include "learning/eligibility/CharacterClasses.h"

#include "core/text/Ideographs.h"
#include "core/text/TextUtils.h"

#include <QTextBoundaryFinder>
#include <string>
#include <unicode/uchar.h>

namespace CharacterClasses {

namespace {
bool isAscii(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}
}

Views characterViews(QStringView text)
{
    Views result;
    if (text.isEmpty())
        return result;
    result.reserve(size_t(text.size()));
    // ASCII needs no cluster search except for CR LF, which is one cluster.
    if (isAscii(text)) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype width = text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
            result.push_back(text.mid(i, width));
            i += width - 1;
        }
        return result;
    }
    const QString owned = text.toString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, owned);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        if (end > start)
            result.push_back(text.mid(start, end - start));
        start = end;
    }
    return result;
}

qsizetype count(QStringView text)
{
    if (isAscii(text))
        return text.size() - text.count(u"\r\n");
    return qsizetype(characterViews(text).size());
}

QStringList characters(const QString& text)
{
    QStringList result;
    const Views views = characterViews(text);
    result.reserve(qsizetype(views.size()));
    for (QStringView view : views)
        result.append(view.toString());
    return result;
}

QString joined(const Views& characters, qsizetype from, qsizetype to)
{
    from = std::clamp<qsizetype>(from, 0, qsizetype(characters.size()));
    to = std::clamp<qsizetype>(to, from, qsizetype(characters.size()));
    if (from == to)
        return QString();
    // Views of one text lie side by side: one copy of the stretch.
    const QChar* begin = characters[size_t(from)].data();
    const QChar* end = characters[size_t(to - 1)].data() + characters[size_t(to - 1)].size();
    return QString(begin, end - begin);
}

char32_t firstScalar(QStringView character)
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

bool isLetter(QStringView character)
{
    return !character.isEmpty() && scalarIsLetter(firstScalar(character));
}

bool isNumber(QStringView character)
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

bool isLetterOrNumber(QStringView character)
{
    return isLetter(character) || isNumber(character);
}

bool isWhiteSpace(QStringView character)
{
    return !character.isEmpty() && u_hasBinaryProperty(UChar32(firstScalar(character)), UCHAR_WHITE_SPACE);
}

namespace {
bool singleScalar(QStringView character)
{
    return character.size() == 1 || (character.size() == 2 && character[0].isHighSurrogate());
}
bool isCased(QStringView character)
{
    if (singleScalar(character))
        return u_hasBinaryProperty(UChar32(firstScalar(character)), UCHAR_CASED);
    return character.toString().toUpper() != character || character.toString().toLower() != character;
}
}

bool isUppercase(QStringView character)
{
    if (character.isEmpty())
        return false;
    if (singleScalar(character))
        return u_hasBinaryProperty(UChar32(firstScalar(character)), UCHAR_UPPERCASE);
    return character.toString().toUpper() == character && isCased(character);
}

bool isLowercase(QStringView character)
{
    if (character.isEmpty())
        return false;
    if (singleScalar(character))
        return u_hasBinaryProperty(UChar32(firstScalar(character)), UCHAR_LOWERCASE);
    return character.toString().toLower() == character && isCased(character);
}

bool hasIdeographicScalar(QStringView character)
{
    return Ideographs::containsIdeographic(character);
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
