#pragma once
// Release versions as the update feed names them: dot-separated decimal
// numbers ("1.4", "1.10.2"). Missing trailing parts count as 0.
#include <QList>
#include <QString>
#include <optional>

namespace UpdateVersion {

std::optional<QList<quint64>> parts(const QString& version);
// Negative, zero or positive; nothing when either is not a release version.
std::optional<int> compare(const QString& left, const QString& right);

}
