#pragma once
// The slice of the user-defaults store that output ducking uses: one key
// read, written and removed. An invalid QVariant means the key is absent.
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>

struct DuckingDefaults {
    std::function<QVariant(const QString& key)> value;
    std::function<void(const QString& key, const QVariant& value)> setValue;
    std::function<void(const QString& key)> removeValue;

    // Entries kept in the given map, for tests and the mock mode.
    static DuckingDefaults inMemory(std::shared_ptr<QVariantMap> entries)
    {
        return {[entries](const QString& key) { return entries->value(key); },
                [entries](const QString& key, const QVariant& value) { entries->insert(key, value); },
                [entries](const QString& key) { entries->remove(key); }};
    }
};
