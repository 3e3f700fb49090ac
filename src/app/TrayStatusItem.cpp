#include "app/TrayStatusItem.h"

#include "core/log/Log.h"
#include "product/L10n.h"

#include <QIcon>
#include <QSystemTrayIcon>

TrayStatusItem::TrayStatusItem(QObject* parent)
    : QObject(parent)
{
}

TrayStatusItem::~TrayStatusItem() = default;

bool TrayStatusItem::create()
{
    if (m_icon)
        return true;
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        if (!m_absenceLogged)
            Log::info(QStringLiteral("No status area on this desktop; running without a status item"));
        m_absenceLogged = true;
        return false;
    }
    m_icon = std::make_unique<QSystemTrayIcon>(QIcon(QStringLiteral(":/app/icons/status.svg")));
    m_icon->setToolTip(L10n::show(QStringLiteral("Talvenora Quive")));
    m_icon->show();
    return true;
}

bool TrayStatusItem::isShown() const
{
    return m_icon && m_icon->isVisible();
}

void TrayStatusItem::showMessage(const QString& title, const QString& body)
{
    if (m_icon)
        m_icon->showMessage(title, body);
}
