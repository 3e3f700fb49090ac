#pragma once
// A defaults store kept in memory, for tests, suites, command-line tools and
// fixture runs: nothing reaches the disk. Safe to use from any thread.
#include "core/store/DefaultsStore.h"

#include <QMutex>
#include <memory>

class InMemoryDefaults : public DefaultsStore {
public:
    InMemoryDefaults() = default;

    // A new store holding every entry of the source.
    static std::shared_ptr<InMemoryDefaults> snapshot(const DefaultsStore& source);

    std::optional<QJsonValue> object(const QString& key) const override;
    void set(const QString& key, const QJsonValue& value) override;
    void remove(const QString& key) override;
    QJsonObject dictionaryRepresentation() const override;

    // How many times set() or remove() was called.
    int writeCount() const;

private:
    mutable QMutex m_mutex;
    QJsonObject m_values;
    int m_writes = 0;
};
