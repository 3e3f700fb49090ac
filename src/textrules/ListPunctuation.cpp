#include "textrules/ListPunctuation.h"

#include "core/text/Regex.h"

#include <QSet>
#include <QStringList>
#include <optional>

using namespace Qt::StringLiterals;

namespace {
const Regex& itemPattern()
{
    static const Regex regex(uR"(^[\t ]*(?:[-•*]|[0-9]{1,2}[.)]|[A-Za-z][.)])[\t ]+\S)"_s);
    return regex;
}

const Regex& markerPattern()
{
    static const Regex regex(uR"(^[\t ]*(?:[-•*]|[0-9]{1,2}[.)]|[A-Za-z][.)])[\t ]+)"_s);
    return regex;
}

const Regex& sentenceEnd()
{
    static const Regex regex(uR"([.!?](?:\s|$)|[。！？])"_s);
    return regex;
}

QString trimmedSpacesAndTabs(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(start, end - start);
}

bool endsWithLetterOrNumber(const QString& text)
{
    if (text.isEmpty())
        return false;
    const QList<uint> scalars = text.right(2).toUcs4();
    return QChar::isLetterOrNumber(scalars.last());
}

std::optional<QString> withoutLonePeriod(const QString& line, const QStringList& others)
{
    static const QSet<QString> abbreviations{u"etc"_s,  u"e.g"_s, u"i.e"_s,    u"inc"_s,  u"ltd"_s, u"co"_s,
                                             u"corp"_s, u"jr"_s,  u"sr"_s,     u"st"_s,   u"vs"_s,  u"a.m"_s,
                                             u"p.m"_s,  u"no"_s,  u"approx"_s, u"dept"_s, u"u.s"_s};
    for (const QString& other : others) {
        if (!endsWithLetterOrNumber(trimmedSpacesAndTabs(other)))
            return std::nullopt;
    }
    const QString body = trimmedSpacesAndTabs(markerPattern().replaceFirst(line, QString()));
    if (body.isEmpty() || (body.back() != u'.' && body.back() != u'。'))
        return std::nullopt;
    const QChar period = body.back();
    const QString stripped = body.left(body.size() - 1);
    if (!endsWithLetterOrNumber(stripped) || sentenceEnd().contains(stripped))
        return std::nullopt;
    const QStringList words = stripped.split(QChar(u' '), Qt::SkipEmptyParts);
    QString lastWord = words.isEmpty() ? QString() : words.last();
    // Tabs also separate words.
    if (const qsizetype tab = lastWord.lastIndexOf(u'\t'); tab >= 0)
        lastWord = lastWord.mid(tab + 1);
    lastWord = lastWord.toLower();
    const QList<uint> lastScalars = lastWord.toUcs4();
    const bool initial = lastScalars.size() == 1 && QChar::isLetter(lastScalars.first());
    if (abbreviations.contains(lastWord) || initial)
        return std::nullopt;
    QString out = line;
    out.remove(out.lastIndexOf(period), 1);
    return out;
}
}

namespace ListPunctuation {

bool isItem(const QString& line)
{
    return itemPattern().contains(line);
}

QString apply(const QString& text)
{
    if (!text.contains(u'\n'))
        return text;
    QStringList lines = text.split(u'\n');
    qsizetype i = 0;
    while (i < lines.size()) {
        if (!isItem(lines[i])) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j + 1 < lines.size() && isItem(lines[j + 1]))
            ++j;
        if (j > i) {
            if (auto changed = withoutLonePeriod(lines[j], lines.mid(i, j - i)))
                lines[j] = *changed;
        }
        i = j + 1;
    }
    return lines.join(u'\n');
}
}
