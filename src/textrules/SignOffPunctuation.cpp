#include "textrules/SignOffPunctuation.h"

#include "core/text/Regex.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {
const Regex& closing()
{
    static const Regex regex(
        uR"((?i)^[\t ]*(?:best|best regards|kind regards|warm regards|warmly|regards|thanks|thank you|thanks again|many thanks|cheers|sincerely|yours|all the best|talk soon|take care|love|xoxo|merci|bien à vous|cordialement|à bientôt|bises)[\t ]*[,!]?[\t ]*$)"_s);
    return regex;
}

const Regex& nameWithPeriod()
{
    static const Regex regex(uR"(^([\t ]*\p{Lu}[\p{L}'’-]*(?:[\t ]+\p{Lu}[\p{L}'’-]*){0,2})\.[\t ]*$)"_s);
    return regex;
}

QString trimmedHorizontal(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(start, end - start);
}
}

namespace SignOffPunctuation {

bool isClosing(const QString& line)
{
    return closing().matches(line);
}

QString apply(const QString& text)
{
    if (!text.contains(u'\n'))
        return text;
    QStringList lines = text.split(u'\n');
    qsizetype last = lines.size() - 1;
    while (last >= 0 && trimmedHorizontal(lines[last]).isEmpty())
        --last;
    if (last <= 0 || !isClosing(lines[last - 1]))
        return text;
    const auto match = nameWithPeriod().firstMatch(lines[last]);
    if (!match || match->range.length != lines[last].size())
        return text;
    const QString group = match->captured(lines[last], 1);
    const QString name = trimmedHorizontal(group);
    if (name.size() < 2)
        return text;
    static const QStringList keptSuffixes{u"Inc"_s, u"Ltd"_s, u"Co"_s, u"Corp"_s, u"Jr"_s, u"Sr"_s};
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    if (!words.isEmpty() && keptSuffixes.contains(words.last()))
        return text;
    lines[last] = group;
    return lines.join(u'\n');
}
}
