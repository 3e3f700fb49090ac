#include "history/HistoryFile.h"

#include "core/error/FileError.h"
#include "core/io/AtomicFile.h"
#include "core/io/JsonWriter.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QRandomGenerator>
#include <cerrno>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace HistoryFile {

namespace {

std::optional<QList<HistoryItem>> decodeAs(const QJsonArray& array, HistoryItem::DateForm form)
{
    QList<HistoryItem> items;
    items.reserve(array.size());
    for (const QJsonValue& value : array) {
        if (!value.isObject())
            return std::nullopt;
        auto item = HistoryItem::fromJson(value.toObject(), form);
        if (!item)
            return std::nullopt;
        items.append(std::move(*item));
    }
    return items;
}

}

QByteArray encode(const QList<HistoryItem>& items)
{
    QJsonArray array;
    for (const HistoryItem& item : items)
        array.append(item.toJson());
    // JsonWriter keeps a lone surrogate as its escape, so no text is lost.
    return JsonWriter::write(array, {.pretty = false, .sortKeys = true, .escapeSlashes = false});
}

std::optional<QList<HistoryItem>> decode(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    const QJsonArray array = document.array();
    if (auto items = decodeAs(array, HistoryItem::DateForm::iso))
        return items;
    return decodeAs(array, HistoryItem::DateForm::legacy);
}

bool renameExclusive(const QString& from, const QString& to)
{
    try {
        return AtomicFile::renameWithoutReplacing(from, to);
    } catch (const FileError&) {
        return false;
    }
}

QString stamp()
{
    return QLocale::c().toString(QDateTime::currentDateTimeUtc(), u"yyyyMMdd'T'HHmmss'Z'"_s);
}

MoveAside moveAside(const QString& path, const QString& prefix, const QString& stamp, const RenameExclusive& rename)
{
    struct stat status { };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 && errno == ENOENT)
        return MoveAside::nothingToMove;
    const QString folder = QFileInfo(path).absolutePath();
    for (int attempt = 0; attempt < 8; ++attempt) {
        const quint32 number = QRandomGenerator::global()->bounded(0x10000u);
        const QString name = prefix + stamp + u'-' + u"%1"_s.arg(number, 4, 16, QLatin1Char('0')) + u".json"_s;
        if (rename(path, folder + u'/' + name))
            return MoveAside::moved;
    }
    return MoveAside::failed;
}

}
