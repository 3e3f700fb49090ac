#pragma once
// Character tests and trims the layout rules share. "Blank" trimming takes
// spaces and tabs (every space separator and the tab, never a line break);
// "white" trimming takes line breaks as well.
#include "core/text/Ideographs.h"

#include <QString>
#include <QStringView>
#include <unicode/uchar.h>

namespace LayoutChars {
inline bool isHorizontalSpace(char32_t c)
{
    return c == u'\t' || QChar::category(c) == QChar::Separator_Space;
}

using Ideographs::isIdeographic;

// The code point at i (a lone surrogate stands for itself).
inline char32_t codePointAt(QStringView s, qsizetype i)
{
    const QChar c = s.at(i);
    if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, s.at(i + 1));
    return c.unicode();
}

inline qsizetype codePointLength(char32_t c)
{
    return c > 0xFFFF ? 2 : 1;
}

using Ideographs::containsIdeographic;

inline QStringView trimmedBlanks(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isHorizontalSpace(s.at(b).unicode()))
        ++b;
    while (e > b && isHorizontalSpace(s.at(e - 1).unicode()))
        --e;
    return s.mid(b, e - b);
}

inline QStringView trailingBlanksRemoved(QStringView s)
{
    qsizetype e = s.size();
    while (e > 0 && isHorizontalSpace(s.at(e - 1).unicode()))
        --e;
    return s.left(e);
}

inline bool isWhite(QChar c)
{
    return c.isSpace();
}

inline QString trimmedWhite(QStringView s)
{
    return s.trimmed().toString();
}

inline bool isBlankLine(QStringView s)
{
    return trimmedBlanks(s).isEmpty();
}

// A first character that is upper case: a single upper-case scalar, or a
// cased character equal to its upper-case form.
inline bool isUpperCase(char32_t c)
{
    return u_isUUppercase(static_cast<UChar32>(c))
        || (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_CASED)
            && u_toupper(static_cast<UChar32>(c)) == static_cast<UChar32>(c));
}

inline bool isLetter(char32_t c)
{
    return u_isalpha(static_cast<UChar32>(c));
}
inline bool isLowerCaseLetter(char32_t c)
{
    return u_isULowercase(static_cast<UChar32>(c));
}
}
