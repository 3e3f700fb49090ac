#include "llm/SamplingSupport.h"

#include "core/shared/SharedInstances.h"

#include <QStringDecoder>

SamplingSupport& SamplingSupport::shared()
{
    static SamplingSupport instance;
    static const bool registered = (SharedInstances::registerReset(&SamplingSupport::resetForTests), true);
    Q_UNUSED(registered);
    return instance;
}

void SamplingSupport::resetForTests()
{
    shared().reset();
}

bool SamplingSupport::knownToReject(const QString& model)
{
    return model.startsWith(QLatin1String("claude-sonnet-5")) || model.startsWith(QLatin1String("claude-opus-5"))
        || model.startsWith(QLatin1String("claude-fable"));
}

bool SamplingSupport::rejects(const QString& parameter, int status, const QByteArray& body)
{
    if (status < 400 || status > 499)
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(body);
    return !decoder.hasError() && text.contains(parameter);
}

bool SamplingSupport::accepts(const QString& model)
{
    if (knownToReject(model))
        return false;
    QMutexLocker locker(&m_lock);
    return !m_rejecting.contains(model);
}

void SamplingSupport::markRejected(const QString& model)
{
    QMutexLocker locker(&m_lock);
    m_rejecting.insert(model);
}

void SamplingSupport::reset()
{
    QMutexLocker locker(&m_lock);
    m_rejecting.clear();
}
