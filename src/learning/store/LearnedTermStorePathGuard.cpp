// The learned-term store's paths; which file a store may open is decided
// once for every store kept beside the history (StorePaths).
#include "learning/store/LearnedTermStore.h"

#include "history/History.h"
#include "history/StorePaths.h"

#include <QDir>

using namespace Qt::StringLiterals;

QString LearnedTermStore::productionPath()
{
    return QDir::cleanPath(History::directory()) + u"/Learned/learned-terms.json"_s;
}

QString LearnedTermStore::realSupportFolder()
{
    return StorePaths::realSupportFolder();
}

std::optional<QString> LearnedTermStore::resolved(const QString& path)
{
    return StorePaths::resolved(path);
}

std::optional<QString> LearnedTermStore::approvedPath(const QString& path, bool allowProductionPath)
{
    return StorePaths::approvedPath(path, productionPath(), allowProductionPath);
}

bool LearnedTermStore::acceptsPath(const QString& path, bool allowProductionPath)
{
    return approvedPath(path, allowProductionPath).has_value();
}
