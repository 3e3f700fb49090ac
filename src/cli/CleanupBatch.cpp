#include "cli/CleanupBatch.h"

#include "cli/BatchFileError.h"
#include "core/error/FileError.h"
#include "core/io/BoundedRead.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace CleanupCLI {

namespace {

std::optional<QString> optionalText(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<QStringList> optionalTexts(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue& element : value.toArray()) {
        if (element.isString())
            list.append(element.toString());
    }
    return list;
}

// The entry's identifier: its text, or a number written in decimals, or its
// 1-based position.
QString identifier(const QJsonObject& object, qsizetype position)
{
    const QJsonValue id = object.value(QLatin1String("id"));
    if (id.isString())
        return id.toString();
    if (id.isDouble()) {
        const double number = id.toDouble();
        if (std::isfinite(number) && number == std::floor(number) && std::abs(number) < 1e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', 17);
    }
    return QStringLiteral("item") + QString::number(position);
}

QString shapeMessage(const QString& path)
{
    return path
        + QStringLiteral(" must be a JSON list of {id, raw, app?} or {\"layoutHint\": Bool, \"items\": [...]}; an "
                         "item's rewritePromptOverride must be text");
}

}

std::optional<bool> jsonBoolean(const QJsonValue& value)
{
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

std::optional<Batch> parseBatch(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError) {
        // The reader takes only a list or an object at the top; a lone
        // number or text is valid JSON of the wrong shape, not a syntax error.
        QJsonParseError wrapped;
        const QJsonDocument scalar = QJsonDocument::fromJson("[" + data + "]", &wrapped);
        if (wrapped.error == QJsonParseError::NoError && scalar.array().size() == 1)
            return std::nullopt;
        throw BatchFileError(BatchFileError::Kind::invalidJSON, error.errorString());
    }

    QJsonArray list;
    Batch batch;
    if (document.isArray()) {
        list = document.array();
    } else if (document.isObject() && document.object().value(QLatin1String("items")).isArray()) {
        list = document.object().value(QLatin1String("items")).toArray();
        batch.layoutHint = jsonBoolean(document.object().value(QLatin1String("layoutHint"))).value_or(false);
    } else {
        return std::nullopt;
    }
    for (const QJsonValue& entry : list) {
        if (!entry.isObject())
            return std::nullopt;
        const QJsonValue style = entry.toObject().value(QLatin1String("rewritePromptOverride"));
        if (!style.isUndefined() && !style.isString())
            return std::nullopt;
    }
    qsizetype position = 0;
    for (const QJsonValue& entry : list) {
        ++position;
        const QJsonObject object = entry.toObject();
        const auto raw = optionalText(object, "raw");
        if (!raw) {
            batch.skipped.append(identifier(object, position));
            continue;
        }
        Item item;
        item.id = identifier(object, position);
        item.raw = *raw;
        item.app = optionalText(object, "app");
        item.languages = optionalTexts(object, "languages");
        item.chineseVariant = optionalText(object, "chineseVariant");
        item.profileTerms = optionalTexts(object, "profileTerms");
        item.continues = jsonBoolean(object.value(QLatin1String("continues"))).value_or(false);
        item.precedingText = optionalText(object, "precedingText");
        item.customInstructions = optionalText(object, "customInstructions");
        item.rewritePromptOverride = optionalText(object, "rewritePromptOverride");
        batch.items.append(std::move(item));
    }
    return batch;
}

std::optional<Batch> readBatch(const QString& input, const PrintLine& print)
{
    const QString readFailure = QStringLiteral("Could not read ") + input + QStringLiteral(": ");
    QByteArray data;
    try {
        data = BoundedRead::regularFile(input, batchFileLimit);
    } catch (const FileError& error) {
        print(readFailure + error.description());
        return std::nullopt;
    }
    std::optional<Batch> batch;
    try {
        batch = parseBatch(data);
    } catch (const BatchFileError& error) {
        print(readFailure + error.description());
        return std::nullopt;
    }
    if (!batch)
        print(shapeMessage(input));
    return batch;
}

std::optional<QString> styleRefusal(const QList<Item>& items, DictationMode mode, const QString& inheritedStyle,
                                    const QString& templateText)
{
    if (mode != DictationMode::rewrite || templateText.contains(QLatin1String("{{STYLE}}")))
        return std::nullopt;
    qsizetype explicitCount = 0;
    qsizetype inheritedCount = 0;
    const bool inherits = !inheritedStyle.trimmed().isEmpty();
    for (const Item& item : items) {
        if (item.rewritePromptOverride && !item.rewritePromptOverride->trimmed().isEmpty())
            ++explicitCount;
        else if (!item.rewritePromptOverride && inherits)
            ++inheritedCount;
    }
    const qsizetype total = explicitCount + inheritedCount;
    if (total == 0)
        return std::nullopt;
    return QStringLiteral("cleanup-batch: %1 item(s) carry rewritePromptOverride (%2 in the item field, %3 inherited "
                          "from the saved Full style), but the Full system template has no {{STYLE}}; nothing was "
                          "sent. Use the compiled template or a --system-prompt-file that keeps {{STYLE}}, or hide the "
                          "saved style with an empty per-item rewritePromptOverride.")
        .arg(total)
        .arg(explicitCount)
        .arg(inheritedCount);
}

qint64 percentile(QList<qint64> values, double fraction)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    // std::round rounds halves away from zero.
    const qint64 index = qint64(std::round(double(values.size() - 1) * fraction));
    return values.at(qBound<qint64>(0, index, values.size() - 1));
}

}
