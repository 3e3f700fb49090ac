#include "account/HostedServiceState.h"

QString HostedServiceState::message() const
{
    switch (m_case) {
    case Case::unavailable:
        return m_message;
    case Case::checking:
        return QStringLiteral("Checking the free service…");
    case Case::ready:
        return QStringLiteral("Free to use. No account or API key needed.");
    }
    return m_message;
}
