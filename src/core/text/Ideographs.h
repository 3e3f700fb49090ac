#pragma once
// Whether text holds ideographs (the Unicode Ideographic property: Han
// characters and the ideographic marks 〆 and 〇). Layout, the cleanup rules
// and the correction analysis share this one test, so a character that is
// Chinese to one of them is Chinese to all.
#include <QStringView>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

namespace Ideographs {
// Nothing below U+3006 is ideographic: most text never reaches ICU here.
inline bool isIdeographic(char32_t c)
{
    return c >= 0x3006 && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_IDEOGRAPHIC);
}

// Some scalar of the text is ideographic (a lone surrogate stands for itself).
inline bool containsIdeographic(QStringView s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        char32_t c = s.at(i).unicode();
        if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(s.at(i), s.at(i + 1));
            ++i;
        }
        if (isIdeographic(c))
            return true;
    }
    return false;
}

// One character (or any short run) counts as Han when it holds an ideograph.
inline bool isHan(QStringView character)
{
    return containsIdeographic(character);
}

// The same test for one scalar.
inline bool isHan(char32_t scalar)
{
    return isIdeographic(scalar);
}

// The Han script (\p{Han}), which is wider than the ideographs: it holds the
// marks written inside Han text, such as the iteration mark 々, though 〆 is
// not in it. Rules written against \p{Han} use this test. Every such
// character lies at or above U+2E80.
inline bool isHanScript(char32_t scalar)
{
    UErrorCode status = U_ZERO_ERROR;
    return scalar >= 0x2E80 && uscript_getScript(static_cast<UChar32>(scalar), &status) == USCRIPT_HAN;
}
}
