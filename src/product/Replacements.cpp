#include "product/Replacements.h"

#include <QSet>
#include <QUuid>
#include <array>

namespace Replacements {

QList<Replacement> parse(const QString& text)
{
    static const std::array<QString, 4> separators{QStringLiteral("=>"), QStringLiteral("->"), QStringLiteral("\u2192"),
                                                   QStringLiteral("=")};
    QList<Replacement> rules;
    QSet<QString> seenSpoken;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        for (const QString& separator : separators) {
            const qsizetype at = line.indexOf(separator);
            if (at < 0)
                continue;
            const QString spoken = line.left(at).trimmed();
            const QString written = line.mid(at + separator.size()).trimmed();
            const QString spokenKey = spoken.toLower();
            if (!spoken.isEmpty() && !written.isEmpty() && !seenSpoken.contains(spokenKey)) {
                seenSpoken.insert(spokenKey);
                rules.append({QUuid::createUuid().toString(QUuid::WithoutBraces), spoken, written});
            }
            break;
        }
    }
    return rules;
}

}
