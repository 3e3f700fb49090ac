#include "llm/PriorityTierSupport.h"

#include "core/shared/SharedInstances.h"
#include "core/text/StrictJson.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>

PriorityTierSupport& PriorityTierSupport::shared()
{
    static PriorityTierSupport instance;
    static const bool registered = (SharedInstances::registerReset(&PriorityTierSupport::resetForTests), true);
    Q_UNUSED(registered);
    return instance;
}

void PriorityTierSupport::resetForTests()
{
    shared().reset();
}

QString PriorityTierSupport::key(const QUrl& url, const QString& model)
{
    return url.host().toLower() + QLatin1Char(':') + QString::number(url.port(443)) + QLatin1Char('|') + model;
}

QString PriorityTierSupport::configuration(const QUrl& url, const QString& model, const QString& apiKey, bool priority)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const char nul = 0;
    hash.addData(url.toString(QUrl::FullyEncoded).toUtf8());
    hash.addData(QByteArrayView(&nul, 1));
    hash.addData(model.toUtf8());
    hash.addData(QByteArrayView(&nul, 1));
    hash.addData(priority ? QByteArrayView("true") : QByteArrayView("false"));
    hash.addData(QByteArrayView(&nul, 1));
    hash.addData(apiKey.toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

bool PriorityTierSupport::rejects(const QString& parameter, int status, const QByteArray& body)
{
    if (status != 400)
        return false;
    const auto document = StrictJson::parseObject(body);
    if (!document)
        return false;
    const auto errorValue = document->value(QLatin1String("error"));
    if (!errorValue.isObject())
        return false;
    const auto error = errorValue.toObject();
    const auto param = error.value(QLatin1String("param"));
    const auto code = error.value(QLatin1String("code"));
    const QString errorCode = code.isString() ? code.toString() : QString();
    const QString message = error.value(QLatin1String("message")).toString();
    if (!param.isString()) {
        return errorCode == QLatin1String("unsupported_parameter")
            && (message.contains(QLatin1Char('\'') + parameter + QLatin1Char('\''))
                || message.contains(QLatin1Char('"') + parameter + QLatin1Char('"')));
    }
    if (param.toString() != parameter)
        return false;
    if (errorCode == QLatin1String("unsupported_parameter") || errorCode == QLatin1String("unsupported_value"))
        return true;
    const QString lower = message.toLower();
    return lower.contains(QLatin1String("not supported")) || lower.contains(QLatin1String("unsupported"));
}

bool PriorityTierSupport::accepts(const QUrl& url, const QString& model, const QString& configuration,
                                  Clock::Duration now)
{
    QMutexLocker locker(&m_lock);
    const auto slot = key(url, model);
    const auto entry = m_rejecting.constFind(slot);
    if (entry == m_rejecting.constEnd())
        return true;
    if (now >= entry->until || entry->configuration != configuration) {
        m_rejecting.erase(entry);
        return true;
    }
    return false;
}

void PriorityTierSupport::markRejected(const QUrl& url, const QString& model, const QString& configuration,
                                       Clock::Duration now)
{
    QMutexLocker locker(&m_lock);
    m_rejecting.insert(key(url, model), Entry{now + lifetime, configuration});
}

void PriorityTierSupport::reset()
{
    QMutexLocker locker(&m_lock);
    m_rejecting.clear();
}
