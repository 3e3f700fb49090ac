#include "app/TrayStatusItem.h"

#include "core/log/Log.h"
#include "product/L10n.h"

#include <QFile>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QSystemTrayIcon>

TrayStatusItem::TrayStatusItem(QObject* parent)
    : QObject(parent)
    , m_toolTip(L10n::show(QStringLiteral("Talvenora Quive")))
{
}

TrayStatusItem::~TrayStatusItem() = default;

QString TrayStatusItem::iconPath(const QString& symbol)
{
    return QStringLiteral(":/app/icons/%1.svg").arg(symbol);
}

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
    m_icon = std::make_unique<QSystemTrayIcon>();
    m_menu = std::make_unique<QMenu>();
    connect(m_menu.get(), &QMenu::aboutToShow, this, [this] {
        m_menuOpen = true;
        rebuildMenu();
        emit menuWillOpen();
    });
    connect(m_menu.get(), &QMenu::aboutToHide, this, [this] {
        m_menuOpen = false;
        emit menuDidClose();
    });
    // The menu is never empty, or some tray hosts would not open it at all.
    rebuildMenu();
    m_icon->setContextMenu(m_menu.get());
    setSymbol(m_symbol);
    m_icon->setToolTip(m_toolTip);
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

void TrayStatusItem::setSymbol(const QString& symbol)
{
    m_symbol = symbol;
    if (!m_icon)
        return;
    const QString path = iconPath(symbol);
    m_icon->setIcon(QFile::exists(path) ? QIcon(path) : QIcon());
}

void TrayStatusItem::setToolTip(const QString& text)
{
    m_toolTip = text;
    if (m_icon)
        m_icon->setToolTip(text);
}

void TrayStatusItem::setMenuSource(MenuSource source, Validator validator)
{
    m_source = std::move(source);
    m_validator = std::move(validator);
}

void TrayStatusItem::rebuildMenu()
{
    if (!m_menu)
        return;
    const QList<MenuEntry> entries = m_source ? m_source() : QList<MenuEntry>();
    fill(*m_menu, entries, m_validator, [this](MenuAction action) { emit triggered(action); });
}

void TrayStatusItem::fill(QMenu& menu, const QList<MenuEntry>& entries, const Validator& validator,
                          const std::function<void(MenuAction)>& receiver)
{
    menu.clear();
    for (const MenuEntry& entry : entries) {
        if (entry.separator) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(entry.title);
        bool enabled = entry.enabled;
        if (entry.action) {
            if (validator) {
                const auto validation = validator(*entry.action);
                enabled = enabled && validation.enabled;
                if (validation.title)
                    action->setText(*validation.title);
            }
            if (!entry.key.isEmpty())
                action->setShortcut(QKeySequence(QStringLiteral("Ctrl+") + entry.key.toUpper()));
            QObject::connect(action, &QAction::triggered, &menu,
                             [receiver, command = *entry.action] { receiver(command); });
        }
        action->setEnabled(enabled);
    }
}
