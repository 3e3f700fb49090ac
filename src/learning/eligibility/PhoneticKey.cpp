#include "learning/eligibility/PhoneticKey.h"

#include "learning/eligibility/CharacterClasses.h"
#include "learning/eligibility/CorrectionEligibility.h"

namespace PhoneticKey {

QStringList folded(const QString& word)
{
    QStringList letters;
    for (const QString& c : CharacterClasses::characters(CharacterClasses::folded(word, true, false).toLower())) {
        if (CharacterClasses::isLetter(c))
            letters.append(c);
    }
    return letters;
}

namespace {
QChar letterAt(const QStringList& letters, qsizetype i)
{
    if (i < 0 || i >= letters.size() || letters[i].size() != 1)
        return QChar();
    return letters[i][0];
}
bool isOneOf(QChar c, const char16_t* set)
{
    for (; *set; ++set) {
        if (c == QChar(*set))
            return true;
    }
    return false;
}
}

QString latin(const QString& word)
{
    const QStringList letters = folded(word);
    QString key;
    auto push = [&key](QChar k) {
        if (key.isEmpty() || key.back() != k)
            key.append(k);
    };
    qsizetype i = 0;
    while (i < letters.size()) {
        const QChar c = letterAt(letters, i);
        const QChar next = letterAt(letters, i + 1);
        qsizetype advance = 1;
        if (c == u'p' && next == u'h') {
            push(u'F');
            advance = 2;
        } else if ((c == u's' || c == u'c') && next == u'h') {
            push(u'X');
            advance = 2;
        } else if (c == u't' && next == u'h') {
            push(u'T');
            advance = 2;
        } else if (c == u'c' && next == u'k') {
            push(u'K');
            advance = 2;
        } else if (c == u'q' && next == u'u') {
            push(u'K');
            advance = 2;
        } else if (isOneOf(c, u"aeiouy")) {
            if (key.isEmpty())
                push(u'V');
        } else if (isOneOf(c, u"hw")) {
            if (key.isEmpty())
                push(u'H');
        } else if (isOneOf(c, u"bp")) {
            push(u'P');
        } else if (isOneOf(c, u"fv")) {
            push(u'F');
        } else if (c == u'c') {
            push(isOneOf(next, u"eiy") && !next.isNull() ? u'S' : u'K');
        } else if (c == u'g') {
            push(isOneOf(next, u"eiy") && !next.isNull() ? u'J' : u'K');
        } else if (isOneOf(c, u"kq")) {
            push(u'K');
        } else if (c == u'x') {
            push(u'K');
            push(u'S');
        } else if (isOneOf(c, u"sz")) {
            push(u'S');
        } else if (isOneOf(c, u"dt")) {
            push(u'T');
        } else if (c == u'j') {
            push(u'J');
        } else if (c == u'l') {
            push(u'L');
        } else if (isOneOf(c, u"mn")) {
            push(u'N');
        } else if (c == u'r') {
            push(u'R');
        }
        i += advance;
    }
    return key;
}

bool similar(const QString& a, const QString& b)
{
    const QStringList fa = folded(a);
    const QStringList fb = folded(b);
    const QString ka = latin(a);
    const QString kb = latin(b);
    if (fa.isEmpty() || fb.isEmpty() || ka.isEmpty() || kb.isEmpty())
        return false;
    const double ratio = double(std::max(fa.size(), fb.size())) / double(std::min(fa.size(), fb.size()));
    if (ratio > 2.0)
        return false;
    const int d
        = CorrectionEligibility::levenshtein(CharacterClasses::characters(ka), CharacterClasses::characters(kb));
    const qsizetype shortest = std::min(ka.size(), kb.size());
    if (d == 1 && shortest >= 4)
        return true;
    if (d >= 1)
        return false;
    if (shortest >= 2)
        return true;
    return fa.front() == fb.front() && fa.size() <= 5 && fb.size() <= 5 && ratio <= 1.5;
}

}
