#include "hub/pages/dictionary/DictionaryChipMeasure.h"

#include "ui/type/PortalTextStyle.h"

#include <QFontMetricsF>
#include <QHash>
#include <cmath>
#include <mutex>

namespace {

struct Cache {
    std::mutex lock;
    QHash<QString, double> widths;
};

Cache& cache()
{
    static Cache shared;
    return shared;
}

}

namespace DictionaryChipMeasure {

double width(const QString& text)
{
    Cache& shared = cache();
    std::lock_guard guard(shared.lock);
    if (const auto found = shared.widths.constFind(text); found != shared.widths.constEnd())
        return *found;
    const double measured = std::ceil(QFontMetricsF(Portal::TextStyle::chip.font()).horizontalAdvance(text));
    if (shared.widths.size() > cacheLimit)
        shared.widths.clear();
    shared.widths.insert(text, measured);
    return measured;
}

int cachedCount()
{
    Cache& shared = cache();
    std::lock_guard guard(shared.lock);
    return int(shared.widths.size());
}

}
