// The text primitives of the layout intent: sentences with a letter's
// frame, script, masking and the normalised form of a sentence.
#include "core/text/Regex.h"
#include "layout/LayoutChars.h"
#include "layout/LayoutIntent.h"
#include "layout/LayoutWords.h"
#include "layout/ParagraphLayout.h"
#include "textrules/DictationPunctuation.h"

using namespace Qt::Literals::StringLiterals;
using namespace LayoutChars;

namespace {
const Regex& tic()
{
    static const Regex r(
        uR"(\s*(?:(?:like|oh|ah|um|uh|so|and|then|also|okay|ok|just|now|euh|ben|bon|alors|pis|puis|et|fait\s+que|faque)\b|嗯|呃)\s*[,，]?\s*)"_s,
        Regex::Option::CaseInsensitive);
    return r;
}

bool isWordCharacter(char32_t c)
{
    return QChar::isLetterOrNumber(c);
}

// The end of the word "[\p{L}\p{N}]+(?:['-][\p{L}\p{N}]+)*" that starts at
// `at` (a letter or digit), scanned by hand: this runs over whole transcripts.
qsizetype wordEnd(const QString& text, qsizetype at)
{
    qsizetype i = at;
    while (i < text.size()) {
        const char32_t c = codePointAt(text, i);
        if (isWordCharacter(c)) {
            i += codePointLength(c);
            continue;
        }
        if ((c == u'\'' || c == u'-') && i + 1 < text.size() && isWordCharacter(codePointAt(text, i + 1))) {
            ++i;
            continue;
        }
        break;
    }
    return i;
}

const Regex& trailingYouKnow()
{
    static const Regex r(uR"([,，]\s*(?:you\s+know|tu\s+sais)\s*(?=[.!?。！？]*\s*$))"_s,
                         Regex::Option::CaseInsensitive);
    return r;
}

bool isSeparator(QChar c)
{
    return c == u',' || c == u';' || c == u'，' || c == u'；' || c == u'、';
}

qsizetype horizontalSkip(const QString& text, qsizetype at)
{
    while (at < text.size() && !text.at(at).isSurrogate() && isHorizontalSpace(text.at(at).unicode()))
        ++at;
    return at;
}

bool isCjkScalar(char32_t c)
{
    return isIdeographic(c) || (c >= 0x3040 && c <= 0x30FF) || (c >= 0xAC00 && c <= 0xD7AF);
}
}

namespace LayoutIntent {

QString prepared(const QString& text)
{
    QString out = text;
    for (const auto& r : DictationPunctuation::literalRanges(text))
        out.replace(r.start, r.length, QString(r.length, u'§'));
    out.replace(u'’', u'\'');
    return out;
}

// Whether a tic can start at `at` (after white space): its first word is
// one of the tic words. Most sentences open with none, and this spares
// them the pattern.
bool mayOpenTic(const QString& text, qsizetype at)
{
    static const QSet<QString> words{u"like"_s, u"oh"_s,   u"ah"_s,   u"um"_s,   u"uh"_s,    u"so"_s,
                                     u"and"_s,  u"then"_s, u"also"_s, u"okay"_s, u"ok"_s,    u"just"_s,
                                     u"now"_s,  u"euh"_s,  u"ben"_s,  u"bon"_s,  u"alors"_s, u"pis"_s,
                                     u"puis"_s, u"et"_s,   u"fait"_s, u"faque"_s};
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    if (at >= text.size())
        return false;
    if (text.at(at) == u'嗯' || text.at(at) == u'呃')
        return true;
    qsizetype end = at;
    while (end < text.size() && end - at <= 5 && text.at(end).isLetter())
        ++end;
    return end > at && end - at <= 5 && words.contains(text.mid(at, end - at).toLower());
}

qsizetype ticEnd(const QString& text)
{
    qsizetype at = 0;
    while (at < text.size() && mayOpenTic(text, at)) {
        const auto m = tic().matchAt(text, at);
        if (!m || m->range.length == 0)
            break;
        at = m->range.end();
    }
    return horizontalSkip(text, at);
}

QString casedForm(const QString& sentence)
{
    const QString masked = prepared(sentence);
    QString cut = masked.mid(ticEnd(masked));
    if (cut.contains(u"know", Qt::CaseInsensitive) || cut.contains(u"sais", Qt::CaseInsensitive))
        cut = trailingYouKnow().replace(cut, QString());
    return cut.trimmed();
}

QString classified(const QString& sentence)
{
    return casedForm(sentence).toLower();
}

std::vector<Regex::Range> wordRanges(const QString& text)
{
    std::vector<Regex::Range> out;
    for (qsizetype i = 0; i < text.size();) {
        const char32_t c = codePointAt(text, i);
        if (!isWordCharacter(c)) {
            i += codePointLength(c);
            continue;
        }
        const qsizetype end = wordEnd(text, i);
        out.push_back({i, end - i});
        i = end;
    }
    return out;
}

std::optional<QChar> lastMark(const QString& sentence)
{
    const QString s = sentence.trimmed();
    qsizetype e = s.size();
    while (e > 0 && ParagraphLayout::isCloser(s.at(e - 1)))
        --e;
    if (e == 0)
        return std::nullopt;
    return s.at(e - 1);
}

qsizetype leadingWhitespace(const QString& text)
{
    return horizontalSkip(text, 0);
}

QStringList wordList(const QString& text)
{
    QStringList out;
    for (qsizetype i = 0; i < text.size();) {
        const char32_t c = codePointAt(text, i);
        if (!isWordCharacter(c)) {
            i += codePointLength(c);
            continue;
        }
        const qsizetype end = wordEnd(text, i);
        out << text.mid(i, end - i);
        i = end;
    }
    return out;
}

std::optional<qsizetype> nextSeparator(const QString& text, qsizetype from)
{
    for (qsizetype i = std::max<qsizetype>(from, 0); i < text.size(); ++i) {
        if (isSeparator(text.at(i)))
            return i;
    }
    return std::nullopt;
}

std::optional<int> numberValue(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (ok && !text.isEmpty() && !text.at(text.size() - 1).isSpace() && !text.at(0).isSpace())
        return n;
    const auto& values = LayoutWords::numberValues();
    const auto it = values.constFind(text.toLower());
    if (it != values.constEnd())
        return *it;
    return std::nullopt;
}

Script script(const QString& prose)
{
    for (qsizetype i = 0; i < prose.size();) {
        const char32_t c = codePointAt(prose, i);
        if (isCjkScalar(c))
            return Script::cjk;
        i += codePointLength(c);
    }
    QString lowered = prose;
    lowered.replace(u'’', u'\'');
    lowered = lowered.toLower();
    static const QStringList elisions{u"j'"_s, u"c'"_s, u"l'"_s, u"d'"_s, u"n'"_s, u"qu'"_s};
    qsizetype french = 0;
    qsizetype words = 0;
    // The words of `wordList`, looked at in place (no copy per word).
    for (qsizetype i = 0; i < lowered.size();) {
        const char32_t c = codePointAt(lowered, i);
        if (!isWordCharacter(c)) {
            i += codePointLength(c);
            continue;
        }
        const qsizetype end = wordEnd(lowered, i);
        const QString w = QString::fromRawData(lowered.constData() + i, end - i);
        ++words;
        bool isFrench = LayoutWords::frenchWords().contains(w);
        for (qsizetype e = 0; !isFrench && e < elisions.size(); ++e) {
            if (w.startsWith(elisions[e])) {
                isFrench = w.size() > elisions[e].size();
                break;
            }
        }
        french += isFrench ? 1 : 0;
        i = end;
    }
    return french >= 2 && 4 * french >= words ? Script::french : Script::latin;
}

Sentences sentences(const QString& text)
{
    const QString formatted = DictationPunctuation::formatSpokenAddresses(text);
    Sentences out;
    for (const QString& piece : ParagraphLayout::split(formatted)) {
        const QString t = piece.trimmed();
        if (!t.isEmpty())
            out.all << t;
    }
    out.body = out.all;
    if (out.all.size() < 2)
        return out;
    const auto greeting = greetingLength(out.all.first());
    if (!greeting || !closingSentence().contains(out.all.last()))
        return out;
    out.letter = true;
    out.body.removeLast();
    const QString rest = out.all.first().mid(*greeting).trimmed();
    if (rest.isEmpty())
        out.body.removeFirst();
    else
        out.body.first() = rest;
    return out;
}
}
