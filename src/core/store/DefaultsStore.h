#pragma once
// A typed key-value store of user defaults. Values are JSON values, so the
// stored type survives and the reading rules can depend on it: a text is
// never read as a number, a number reads as a Boolean when it is not zero.
// Implementations serialise their own reads and writes.
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>

class DefaultsStore {
public:
    virtual ~DefaultsStore() = default;

    // The stored value, or absent.
    virtual std::optional<QJsonValue> object(const QString& key) const = 0;
    // Stores a value; an undefined value removes the key.
    virtual void set(const QString& key, const QJsonValue& value) = 0;
    virtual void remove(const QString& key) = 0;
    // Every stored entry.
    virtual QJsonObject dictionaryRepresentation() const = 0;

    // Only a stored text.
    std::optional<QString> string(const QString& key) const;
    // Only a stored list whose every entry is a text.
    std::optional<QStringList> stringArray(const QString& key) const;
    // A stored Boolean, or a stored number that is not zero; false otherwise.
    bool boolValue(const QString& key) const;
    // A stored number (a Boolean reads as 1 or 0); 0 otherwise.
    double doubleValue(const QString& key) const;
    // A stored number truncated towards zero (a Boolean reads as 1 or 0);
    // 0 otherwise.
    qint64 integer(const QString& key) const;
    bool contains(const QString& key) const { return object(key).has_value(); }

    static bool boolReading(const QJsonValue& value);
    static double numberReading(const QJsonValue& value);
};
