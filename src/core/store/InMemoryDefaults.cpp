#include "core/store/InMemoryDefaults.h"

std::shared_ptr<InMemoryDefaults> InMemoryDefaults::snapshot(const DefaultsStore& source)
{
    auto copy = std::make_shared<InMemoryDefaults>();
    const QJsonObject entries = source.dictionaryRepresentation();
    for (auto it = entries.begin(); it != entries.end(); ++it)
        copy->set(it.key(), it.value());
    return copy;
}

std::optional<QJsonValue> InMemoryDefaults::object(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

void InMemoryDefaults::set(const QString& key, const QJsonValue& value)
{
    QMutexLocker lock(&m_mutex);
    ++m_writes;
    if (value.isUndefined())
        m_values.remove(key);
    else
        m_values.insert(key, value);
}

void InMemoryDefaults::remove(const QString& key)
{
    set(key, QJsonValue(QJsonValue::Undefined));
}

QJsonObject InMemoryDefaults::dictionaryRepresentation() const
{
    QMutexLocker lock(&m_mutex);
    return m_values;
}

int InMemoryDefaults::writeCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_writes;
}
