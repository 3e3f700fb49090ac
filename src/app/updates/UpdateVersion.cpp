#include "app/updates/UpdateVersion.h"

#include <QStringList>

namespace UpdateVersion {

std::optional<QList<quint64>> parts(const QString& version)
{
    if (version.isEmpty() || version.size() > 64)
        return std::nullopt;
    QList<quint64> numbers;
    for (const QString& part : version.split(u'.')) {
        if (part.isEmpty() || part.size() > 9)
            return std::nullopt;
        for (const QChar c : part) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
        }
        numbers.append(part.toULongLong());
    }
    return numbers;
}

std::optional<int> compare(const QString& left, const QString& right)
{
    const auto a = parts(left);
    const auto b = parts(right);
    if (!a || !b)
        return std::nullopt;
    for (qsizetype i = 0; i < std::max(a->size(), b->size()); ++i) {
        const quint64 x = i < a->size() ? a->at(i) : 0;
        const quint64 y = i < b->size() ? b->at(i) : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

}
