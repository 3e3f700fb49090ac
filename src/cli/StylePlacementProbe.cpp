#include "cli/StylePlacementProbe.h"

namespace CleanupCLI {

StylePlacementProbe::StylePlacementProbe(std::shared_ptr<const LLMClient> base, QString marker, bool fullWriterMode)
    : m_base(std::move(base))
    , m_marker(std::move(marker))
    , m_fullWriterMode(fullWriterMode)
{
}

int StylePlacementProbe::attemptedFullWriterCount() const
{
    QMutexLocker locker(&m_lock);
    return m_writerAttempts;
}

int StylePlacementProbe::otherRoleMarkerAttempts() const
{
    QMutexLocker locker(&m_lock);
    return m_otherAttempts;
}

bool StylePlacementProbe::isFullWriterLabel(const std::optional<QString>& label)
{
    return label && label->startsWith(QLatin1String("rewrite s"));
}

QString StylePlacementProbe::name() const
{
    return m_base->name();
}

bool StylePlacementProbe::supportsConcurrentRequests() const
{
    return m_base->supportsConcurrentRequests();
}

void StylePlacementProbe::observe(const QString& system, const LLMCallContext& context, bool writerMethod) const
{
    if (m_marker.isEmpty() || !system.contains(m_marker))
        return;
    QMutexLocker locker(&m_lock);
    if (writerMethod && m_fullWriterMode && isFullWriterLabel(context.label))
        ++m_writerAttempts;
    else
        ++m_otherAttempts;
}

QCoro::Task<QString> StylePlacementProbe::complete(LLMRequest request, LLMCallContext context) const
{
    observe(request.system, context, true);
    return m_base->complete(std::move(request), std::move(context));
}

QCoro::Task<QString> StylePlacementProbe::completeDeterministic(LLMRequest request, LLMCallContext context) const
{
    observe(request.system, context, false);
    return m_base->completeDeterministic(std::move(request), std::move(context));
}

QCoro::Task<QString> StylePlacementProbe::completeVerifier(LLMRequest request, bool allowStreaming,
                                                           LLMCallContext context) const
{
    observe(request.system, context, false);
    return m_base->completeVerifier(std::move(request), allowStreaming, std::move(context));
}

}
