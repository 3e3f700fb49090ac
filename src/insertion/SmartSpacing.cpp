#include "insertion/SmartSpacing.h"

#include "insertion/WrittenEmailAddresses.h"
#include "insertion/TargetCapture.h"

#include <unicode/uchar.h>

namespace {
char32_t firstPoint(const QString& s)
{
    if (s.isEmpty())
        return 0;
    if (s.at(0).isHighSurrogate() && s.size() > 1)
        return QChar::surrogateToUcs4(s.at(0), s.at(1));
    return s.at(0).unicode();
}

bool isLetter(char32_t c)
{
    return QChar::isLetter(c);
}

bool isNumber(char32_t c)
{
    return QChar::isNumber(c);
}

bool isIdeographic(char32_t c)
{
    return u_hasBinaryProperty(UChar32(c), UCHAR_IDEOGRAPHIC);
}

bool isOpeningMark(const QString& c)
{
    return c.size() == 1 && QStringView(u"([{\"'\u201C\u2018\u300C\u300E\uFF08").contains(c.at(0));
}

bool isLatinPunct(const QString& c)
{
    return c.size() == 1 && QStringView(u".,!?;:").contains(c.at(0));
}

bool isWordStart(char32_t c)
{
    return isNumber(c) || (isLetter(c) && !isIdeographic(c));
}

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'\'' || c == u'\u2019';
}

bool isSentenceEnd(QChar c)
{
    return QStringView(u".!?\u3002\uFF01\uFF1F\n\r\u2026").contains(c);
}

bool isWhitespace(const QString& c)
{
    return !c.isEmpty() && QChar::isSpace(firstPoint(c));
}

bool isLatinWordCharacter(const QString& c)
{
    const char32_t p = firstPoint(c);
    return (isLetter(p) || isNumber(p)) && !isIdeographic(p);
}
}

bool TextInserter::isCJK(const QString& character)
{
    return !character.isEmpty() && isIdeographic(firstPoint(character));
}

bool TextInserter::isCJKPunct(const QString& character)
{
    return character.size() == 1
        && QStringView(u"\uFF0C\u3002\uFF01\uFF1F\u3001\uFF1B\uFF1A\uFF08\uFF09\u300C\u300D\u300E\u300F\u201C\u201D"
                       u"\u2018\u2019\u2026\u2014")
               .contains(character.at(0));
}

bool TextInserter::keepsInitialCapital(const QString& text, const QStringList& dictionaryTerms)
{
    const auto wordPrefix = [](const QString& s) {
        qsizetype n = 0;
        while (n < s.size() && isWordCharacter(s.at(n)))
            ++n;
        return s.left(n);
    };
    const QString w = wordPrefix(text);
    if (w.isEmpty())
        return false;
    QString straight = w;
    straight.replace(u'\u2019', u'\'');
    for (const auto pronoun : {u"I", u"I'm", u"I'll", u"I've", u"I'd"}) {
        if (straight == QStringView(pronoun))
            return true;
    }
    int letters = 0;
    bool allUpper = true;
    for (const QChar c : w) {
        if (c.isLetter()) {
            ++letters;
            allUpper = allUpper && c.isUpper();
        }
    }
    if (letters >= 2 && allUpper)
        return true;
    for (const QString& term : dictionaryTerms) {
        const QString first = wordPrefix(term);
        if (first == w && !term.isEmpty() && term.at(0).isUpper())
            return true;
    }
    if (text.size() >= 2 * w.size()) {
        for (qsizetype p = w.size(); p + w.size() <= text.size(); ++p) {
            if (isWordCharacter(text.at(p - 1)))
                continue;
            if (p + w.size() < text.size() && isWordCharacter(text.at(p + w.size())))
                continue;
            if (QStringView(text).mid(p, w.size()) != w)
                continue;
            qsizetype q = p - 1;
            while (q >= 0 && (text.at(q) == u' ' || text.at(q) == u'\t'))
                --q;
            if (q < 0)
                continue;
            if (isSentenceEnd(text.at(q)))
                continue;
            return true;
        }
    }
    return false;
}

QString TextInserter::applySpacing(const QString& text, const InsertionTarget& target, bool cjkSpacing,
                                   const QStringList& dictionaryTerms)
{
    if (text.isEmpty())
        return text;
    QString r = text;
    const auto& b = target.charBefore;
    const auto& a = target.charAfter;
    const bool precedingUsable
        = !target.precedingText || (!target.precedingText->isEmpty() && !isPlaceholderContext(target));
    if (precedingUsable && b && !b->isEmpty() && !isWhitespace(*b) && !isOpeningMark(*b)) {
        const char32_t first = firstPoint(text);
        const char32_t before = firstPoint(*b);
        if (isIdeographic(first)) {
            if (isLatinPunct(*b)
                || (cjkSpacing && (isLetter(before) || isNumber(before)) && !isIdeographic(before) && !isCJKPunct(*b)))
                r = QStringLiteral(" ") + text;
        } else if (isWordStart(first)) {
            if (isIdeographic(before))
                r = cjkSpacing ? QStringLiteral(" ") + text : text;
            else if (isCJKPunct(*b))
                r = text;
            else
                r = QStringLiteral(" ") + text;
            // Capital step: a sentence that goes on starts in lower case.
            const auto emails = WrittenEmailAddresses::ranges(text);
            const bool startsWithEmail = !emails.isEmpty() && emails.constFirst().location == 0;
            if (!target.isChromiumFamily && (isLetter(before) || *b == QStringLiteral(",")) && !isIdeographic(before)
                && !startsWithEmail && text.size() >= 2 && text.at(1).isLower()
                && !keepsInitialCapital(text, dictionaryTerms)) {
                const qsizetype spaces = r.size() - text.size();
                const QString head = firstCharacter(text);
                r = r.left(spaces) + head.toLower() + text.mid(head.size());
            }
        }
    }
    if (a && !a->isEmpty() && !r.isEmpty() && target.selectedLength == 0) {
        const QString last = lastCharacter(r);
        if (isLatinWordCharacter(*a) && (isLatinWordCharacter(last) || isLatinPunct(last)))
            r += u' ';
    }
    return r;
}
