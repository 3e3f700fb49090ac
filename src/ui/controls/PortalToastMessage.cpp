#include "ui/controls/PortalToastMessage.h"

#include "product/L10n.h"
#include "ui/tokens/PortalMetrics.h"

PortalToastMessage::PortalToastMessage(const QString& text, const QStringList& details,
                                       const std::optional<QString>& actionTitle, bool sticky,
                                       std::function<void()> action)
    : id(QUuid::createUuid())
    , text(text)
    , details(details)
    , actionTitle(actionTitle)
    , action(std::move(action))
    , sticky(sticky)
{
}

std::optional<std::chrono::milliseconds> PortalToastMessage::duration() const
{
    if (sticky)
        return std::nullopt;
    return action ? Portal::Timing::toastWithAction : Portal::Timing::toast;
}

QString PortalToastMessage::shownText() const
{
    QStringList shown{L10n::show(text)};
    for (const QString& detail : details)
        shown.append(L10n::show(detail));
    return shown.join(u' ');
}
