#include "cleanup/Placeholders.h"

#include "cleanup/CharacterBoundaries.h"

#include <QUuid>
#include <utility>

namespace Placeholders {

QString freshPrefix(const QString& stem, const QString& text)
{
    for (;;) {
        QString prefix = stem + QUuid::createUuid().toString(QUuid::Id128).toUpper();
        if (!text.contains(prefix))
            return prefix;
    }
}

QString preserving(const QString& text, const std::vector<Regex::Range>& ranges, const QString& stem,
                   const std::function<QString(const QString&)>& transform)
{
    if (ranges.empty())
        return transform(text);
    const QString prefix = freshPrefix(stem, text);
    const CharacterBoundaries boundaries(text);
    QString masked = text;
    std::vector<std::pair<QString, QString>> pairs;
    pairs.reserve(ranges.size());
    for (qsizetype i = static_cast<qsizetype>(ranges.size()) - 1; i >= 0; --i) {
        const auto& r = ranges[static_cast<size_t>(i)];
        QString placeholder = prefix + QString::number(i) + QStringLiteral("QX");
        pairs.emplace_back(placeholder, text.mid(r.start, r.length));
        if (boundaries.isBoundary(r.start) && boundaries.isBoundary(r.end()))
            masked.replace(r.start, r.length, placeholder);
    }
    QString result = transform(masked);
    for (const auto& [placeholder, literal] : pairs)
        result.replace(placeholder, literal);
    return result;
}
}
