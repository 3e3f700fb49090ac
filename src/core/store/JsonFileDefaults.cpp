#include "core/store/JsonFileDefaults.h"

#include "core/error/FileError.h"
#include "core/io/AtomicFile.h"
#include "core/io/JsonMemberTexts.h"
#include "core/io/JsonWriter.h"
#include "core/io/OsPlaces.h"
#include "core/log/Log.h"
#include "core/queue/SerialQueue.h"
#include "core/shared/SharedInstances.h"
#include "core/shared/SharedSlot.h"

#include <atomic>

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

// Far above any real preferences file; a larger one is not ours to parse.
constexpr qint64 maximumFileBytes = 8 * 1024 * 1024;

std::atomic<JsonFileDefaults::Access>& sharedAccess()
{
    static std::atomic<JsonFileDefaults::Access> access = JsonFileDefaults::Access::readWrite;
    return access;
}

SharedSlot<JsonFileDefaults, std::shared_ptr<JsonFileDefaults>>& sharedSlot()
{
    static SharedSlot<JsonFileDefaults, std::shared_ptr<JsonFileDefaults>> slot;
    return slot;
}

// Setting back the value read keeps the text read. A number counts as the
// same when it reads as the same double: a caller that read a larger integer
// or a long fraction as a double and saves it again has not changed it.
bool isTheValueRead(const QJsonValue& read, const QJsonValue& value)
{
    if (read.isDouble() && value.isDouble())
        return read.toDouble() == value.toDouble();
    return read == value;
}

}

JsonFileDefaults::JsonFileDefaults(QString path, Access access)
    : m_path(std::move(path))
    , m_queue(std::make_unique<SerialQueue>(QStringLiteral("com.vek.vorlentic.defaults")))
{
    if (access == Access::readOnly)
        m_persisting = false;
    load();
}

JsonFileDefaults::~JsonFileDefaults()
{
    // The queue runs the write still queued before it stops; its work refers
    // to this object, so it must end before the members do.
    m_queue.reset();
}

std::shared_ptr<JsonFileDefaults> JsonFileDefaults::shared()
{
    SharedInstances::registerReset(&JsonFileDefaults::resetForTests);
    return sharedSlot().share([] {
        auto store = std::make_shared<JsonFileDefaults>(sharedPath(), sharedAccess().load());
        SharedInstances::endWithApplication(&JsonFileDefaults::resetForTests);
        return store;
    });
}

QString JsonFileDefaults::sharedPath()
{
    return OsPlaces::configDirectory() + QStringLiteral("/defaults.json");
}

void JsonFileDefaults::setSharedAccess(Access access)
{
    SharedInstances::registerReset(&JsonFileDefaults::resetForTests);
    sharedAccess() = access;
}

// Also the exit routine: the change made just before exit reaches the disk.
// A holder that keeps the store (the shared Settings) is released first, in
// its own routine, so the store's queue normally stops here.
void JsonFileDefaults::resetForTests()
{
    sharedAccess() = Access::readWrite;
    const std::shared_ptr<JsonFileDefaults> store = sharedSlot().take();
    if (store)
        store->flush();
}

void JsonFileDefaults::load()
{
    std::optional<QByteArray> bytes;
    try {
        bytes = AtomicFile::read(m_path, maximumFileBytes);
    } catch (const FileError& error) {
        m_persisting = false;
        Log::warn(
            QStringLiteral("Defaults file could not be read (%1); changes stay in memory this run").arg(error.code()));
        return;
    }
    if (!bytes)
        return; // a first run: the file appears with the first change
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &parseError);
    if (parseError.error == QJsonParseError::NoError && document.isObject()) {
        m_values = document.object();
        const QHash<QString, QByteArray> texts = JsonMemberTexts::of(*bytes);
        for (auto it = texts.begin(); it != texts.end(); ++it) {
            if (m_values.contains(it.key()))
                m_asRead.insert(it.key(), AsRead{.value = m_values.value(it.key()), .text = it.value()});
        }
        return;
    }
    if (!m_persisting) {
        // Nothing will be written over it, so it stays where it is.
        Log::warn(QStringLiteral("Defaults file was malformed (%1 bytes); left in place").arg(bytes->size()));
        return;
    }
    if (const std::optional<QString> aside = AtomicFile::moveAside(m_path)) {
        Log::warn(QStringLiteral("Defaults file was malformed (%1 bytes); moved aside to %2")
                      .arg(bytes->size())
                      .arg(QFileInfo(*aside).fileName()));
    } else {
        m_persisting = false;
        Log::error(QStringLiteral("Defaults file was malformed and could not be moved aside; changes stay in "
                                  "memory this run"));
    }
}

bool JsonFileDefaults::isPersisting() const
{
    QMutexLocker lock(&m_mutex);
    return m_persisting;
}

void JsonFileDefaults::flush()
{
    m_queue->sync([] {});
}

std::optional<QJsonValue> JsonFileDefaults::object(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

void JsonFileDefaults::set(const QString& key, const QJsonValue& value)
{
    {
        QMutexLocker lock(&m_mutex);
        if (value.isUndefined())
            m_values.remove(key);
        else
            m_values.insert(key, value);
        const auto asRead = m_asRead.constFind(key);
        if (asRead != m_asRead.constEnd() && !isTheValueRead(asRead->value, value))
            m_asRead.erase(asRead);
    }
    scheduleWrite();
}

void JsonFileDefaults::remove(const QString& key)
{
    set(key, QJsonValue(QJsonValue::Undefined));
}

QJsonObject JsonFileDefaults::dictionaryRepresentation() const
{
    QMutexLocker lock(&m_mutex);
    return m_values;
}

void JsonFileDefaults::scheduleWrite()
{
    {
        QMutexLocker lock(&m_mutex);
        if (!m_persisting || m_writeScheduled)
            return;
        m_writeScheduled = true;
    }
    m_queue->async([this] { writePending(); });
}

void JsonFileDefaults::writePending()
{
    QJsonObject values;
    QHash<QString, QByteArray> verbatim;
    {
        QMutexLocker lock(&m_mutex);
        m_writeScheduled = false;
        values = m_values;
        for (auto it = m_asRead.begin(); it != m_asRead.end(); ++it)
            verbatim.insert(it.key(), it->text);
    }
    JsonWriter::Options options;
    options.pretty = true;
    options.escapeSlashes = false;
    try {
        AtomicFile::ensureDirectory(QFileInfo(m_path).absolutePath(), 0700);
        AtomicFile::write(m_path, JsonWriter::write(values, verbatim, options), 0600);
    } catch (const FileError& error) {
        Log::warn(QStringLiteral("Defaults file could not be written (%1)").arg(error.code()));
    }
}
