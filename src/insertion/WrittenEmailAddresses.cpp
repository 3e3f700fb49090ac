#include "insertion/WrittenEmailAddresses.h"

#include "core/text/Regex.h"

QList<TextRange> WrittenEmailAddresses::ranges(const QString& text)
{
    static const Regex address(
        QStringLiteral("[A-Za-z0-9._%+\\-]+@[A-Za-z0-9\\-]+(?:\\.[A-Za-z0-9\\-]+)*\\.[A-Za-z]{2,}"));
    QList<TextRange> out;
    for (const auto& match : address.allMatches(text))
        out.append(TextRange{match.range.start, match.range.length});
    return out;
}
