#pragma once
// Reading and checking a batch cleanup file, the percentiles of its summary,
// and the report file: everything a batch run settles before any model is
// called, so a bad input or an unwritable report costs no model time.
#include "cli/CleanupBatchItem.h"
#include "product/DictationMode.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Settings;

namespace CleanupCLI {

struct Options;

struct Batch {
    QList<Item> items;
    bool layoutHint = false;
    // The identifiers of the entries left out because they hold no "raw" text.
    QStringList skipped;
};

// Files larger than this are refused before they are parsed.
inline constexpr qint64 batchFileLimit = 64 * 1024 * 1024;

// The items and layout hint of a batch document; none when it is JSON of
// the wrong shape. Throws BatchFileError (invalidJSON) for a syntax error.
std::optional<Batch> parseBatch(const QByteArray& data);
// The Bool of a JSON boolean; none for any other value, numbers included.
std::optional<bool> jsonBoolean(const QJsonValue& value);

using PrintLine = std::function<void(const QString&)>;

// Reads and parses the file; prints its message and gives none on failure.
std::optional<Batch> readBatch(const QString& input, const PrintLine& print);
// The message of a batch whose saved styles the template cannot place.
std::optional<QString> styleRefusal(const QList<Item>& items, DictationMode mode, const QString& inheritedStyle,
                                    const QString& templateText);

// The element at the rounded fraction of the sorted values; 0 when empty.
qint64 percentile(QList<qint64> values, double fraction);

}
