#pragma once
// The application's item in the desktop's status area. Without a status area
// (no tray host on the display) the application runs on without it and says
// so once in the log.
#include <QObject>
#include <memory>

class QSystemTrayIcon;

class TrayStatusItem final : public QObject {
    Q_OBJECT
public:
    explicit TrayStatusItem(QObject* parent = nullptr);
    ~TrayStatusItem() override;

    // Shows the item when the desktop has a status area; false when it has none.
    bool create();
    bool isShown() const;
    // A short message from the item (nothing without a status area).
    void showMessage(const QString& title, const QString& body);

private:
    std::unique_ptr<QSystemTrayIcon> m_icon;
    bool m_absenceLogged = false;
};
