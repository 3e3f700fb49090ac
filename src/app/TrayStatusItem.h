#pragma once
// The application's item in the desktop's status area: its symbol and
// tooltip follow the dictation state, and its menu is rebuilt from the
// current state each time it opens. Without a status area (no tray host on
// the display) the application runs on without it and says so once in the log.
#include "app/menus/MenuEntry.h"
#include "app/menus/StatusMenuModel.h"

#include <QList>
#include <QObject>
#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;

class TrayStatusItem final : public QObject {
    Q_OBJECT
public:
    using MenuSource = std::function<QList<MenuEntry>()>;
    using Validator = std::function<StatusMenuModel::Validation(MenuAction)>;

    explicit TrayStatusItem(QObject* parent = nullptr);
    ~TrayStatusItem() override;

    // Shows the item when the desktop has a status area; false when it has none.
    bool create();
    bool isShown() const;
    // A short message from the item (nothing without a status area).
    void showMessage(const QString& title, const QString& body);

    // One of StatusMenuModel's symbol names; an unknown one clears the icon.
    void setSymbol(const QString& symbol);
    void setToolTip(const QString& text);
    // Asked each time the menu opens; the validator decides each command's
    // enabled state and title.
    void setMenuSource(MenuSource source, Validator validator);
    bool menuOpen() const { return m_menuOpen; }

    // Replaces the menu's entries; each command's action emits `triggered`
    // through `receiver`.
    static void fill(QMenu& menu, const QList<MenuEntry>& entries, const Validator& validator,
                     const std::function<void(MenuAction)>& receiver);
    static QString iconPath(const QString& symbol);

signals:
    void menuWillOpen();
    void menuDidClose();
    void triggered(MenuAction action);

private:
    void rebuildMenu();

    std::unique_ptr<QSystemTrayIcon> m_icon;
    std::unique_ptr<QMenu> m_menu;
    MenuSource m_source;
    Validator m_validator;
    QString m_symbol = QStringLiteral("waveform.and.mic");
    QString m_toolTip;
    bool m_menuOpen = false;
    bool m_absenceLogged = false;
};
