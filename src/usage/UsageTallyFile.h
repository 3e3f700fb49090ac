#pragma once
// The usage tally document, "usage-tally.json": per-day counts, the spans
// of days they cover and the record of the import from the history.
#include "usage/UsageBackfill.h"
#include "usage/UsageCoverage.h"
#include "usage/UsageDay.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

struct UsageTallyFile {
    static inline const QString currentSchema = QStringLiteral("talvenora-quive-usage-tally");
    static constexpr qint64 currentVersion = 1;

    QString schema = currentSchema;
    qint64 version = currentVersion;
    QList<UsageCoverage> coverage; // oldest first
    std::optional<UsageBackfill> backfill;
    QMap<QString, UsageDay> days; // by day key

    bool operator==(const UsageTallyFile&) const = default;

    // Pretty JSON with sorted members; nothing when it cannot be written.
    std::optional<QByteArray> encode() const;
    // The document of the bytes, or nothing when they are not one.
    // Decoding does not validate.
    static std::optional<UsageTallyFile> decode(const QByteArray& bytes);
    // Schema and version, day keys, no negative or infinite count, timed
    // counts within their totals, spans in order, at most the last open.
    bool isValid() const;
};
