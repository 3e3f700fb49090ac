#include "llm/VerifierStreamingSupport.h"

#include "core/shared/SharedInstances.h"
#include "product/PipelineLog.h"

VerifierStreamingSupport& VerifierStreamingSupport::shared()
{
    static VerifierStreamingSupport instance;
    static const bool registered = (SharedInstances::registerReset(&VerifierStreamingSupport::resetForTests), true);
    Q_UNUSED(registered);
    return instance;
}

void VerifierStreamingSupport::resetForTests()
{
    shared().reset();
}

void VerifierStreamingSupport::reset()
{
    QMutexLocker locker(&m_lock);
    m_formatErrors = 0;
    m_disabled = false;
}

bool VerifierStreamingSupport::configuredEnabled(const QProcessEnvironment& environment)
{
    const QString value = environment.value(QStringLiteral("VRL_VERIFIER_STREAM"));
    if (value == QLatin1String("1"))
        return true;
    if (value == QLatin1String("0"))
        return false;
    return defaultEnabled;
}

bool VerifierStreamingSupport::enabled(std::optional<bool> override)
{
    QMutexLocker locker(&m_lock);
    if (m_disabled)
        return false;
    if (override)
        return *override;
    return configuredEnabled(QProcessEnvironment::systemEnvironment());
}

void VerifierStreamingSupport::formatError()
{
    {
        QMutexLocker locker(&m_lock);
        ++m_formatErrors;
        if (m_formatErrors < 2 || m_disabled)
            return;
        m_disabled = true;
    }
    PipelineLog::info(QStringLiteral("Verifier streaming disabled: repeated protocol errors"));
}

void VerifierStreamingSupport::unsupported()
{
    {
        QMutexLocker locker(&m_lock);
        if (m_disabled)
            return;
        m_disabled = true;
    }
    PipelineLog::info(QStringLiteral("Verifier streaming disabled: unsupported parameter"));
}
