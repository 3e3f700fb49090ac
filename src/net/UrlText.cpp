#include "net/UrlText.h"

#include <algorithm>

namespace UrlText {

bool containsWhiteSpace(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

QString writtenAuthority(const QString& text)
{
    const qsizetype marker = text.indexOf(QLatin1String("://"));
    if (marker < 0)
        return {};
    const qsizetype start = marker + 3;
    qsizetype end = start;
    while (end < text.size() && text.at(end) != QLatin1Char('/') && text.at(end) != QLatin1Char('?')
           && text.at(end) != QLatin1Char('#'))
        ++end;
    return text.mid(start, end - start);
}

}
