#pragma once
// The user's defaults as one JSON object in a private file. The file is read
// once, when the store is made; afterwards the store answers from memory and
// every change is written back off the caller's thread (bursts of changes
// become one write), atomically and with mode 0600. A file that is not a
// JSON object is moved aside and the store starts empty; a file that cannot
// be read at all is left alone and nothing is written over it.
#include "core/store/DefaultsStore.h"

#include <QHash>
#include <QMutex>
#include <memory>

class SerialQueue;

class JsonFileDefaults : public DefaultsStore {
public:
    // `readOnly`: changes stay in memory and the file is never rewritten, for
    // a process that only reads the user's settings (a command-line run):
    // writing back what it read could only lose what it cannot represent.
    enum class Access { readWrite, readOnly };

    explicit JsonFileDefaults(QString path, Access access = Access::readWrite);
    // Writes what is still pending before it goes.
    ~JsonFileDefaults() override;
    JsonFileDefaults(const JsonFileDefaults&) = delete;
    JsonFileDefaults& operator=(const JsonFileDefaults&) = delete;

    // The user's defaults: "defaults.json" in the config folder. Made on
    // first use; written out and stopped while the application object still
    // exists (a queue cannot be stopped once it is gone).
    static std::shared_ptr<JsonFileDefaults> shared();
    static QString sharedPath();
    // How the shared store made from now on treats the file; chosen once at
    // start-up, before the settings are first read. A reset puts it back to
    // readWrite.
    static void setSharedAccess(Access access);
    // Writes what is pending and forgets the shared store.
    static void resetForTests();

    const QString& path() const { return m_path; }
    // False when the store is read-only or the existing file could not be
    // read; changes then stay in memory so the file is never replaced.
    bool isPersisting() const;
    // Returns once every change made before the call is on disk.
    void flush();

    std::optional<QJsonValue> object(const QString& key) const override;
    void set(const QString& key, const QJsonValue& value) override;
    void remove(const QString& key) override;
    QJsonObject dictionaryRepresentation() const override;

private:
    void load();
    void scheduleWrite();
    void writePending();

    QString m_path;
    mutable QMutex m_mutex;
    QJsonObject m_values;
    // Each member as the file held it, while its value is still the one
    // read: written back as that text, so nothing a JSON value cannot hold
    // exactly (a 64-bit or larger integer, a long fraction, a lone
    // surrogate) changes when another setting is saved.
    struct AsRead {
        QJsonValue value;
        QByteArray text;
    };
    QHash<QString, AsRead> m_asRead;
    bool m_persisting = true;
    bool m_writeScheduled = false;
    std::unique_ptr<SerialQueue> m_queue;
};
