#pragma once
// The login item as an XDG autostart entry: "<autostart folder>/<id>.desktop"
// naming the executable, written atomically. An entry that another tool
// switched off ("Hidden=true" or "X-GNOME-Autostart-enabled=false") counts
// as not registered, and registering writes it afresh.
#include "platform/LoginItem.h"

class XdgAutostartLoginItem final : public LoginItem {
public:
    // `autostartFolder`: normally $XDG_CONFIG_HOME/autostart.
    XdgAutostartLoginItem(QString autostartFolder, QString applicationId, QString executable, QString name);

    // The user's autostart folder for this executable.
    static QString defaultFolder();

    Status status() const override;
    void registerItem() override;
    void unregisterItem() override;

    QString entryPath() const;
    // The entry's text; the executable is quoted as desktop entries require.
    QString entryText() const;

private:
    QString m_folder;
    QString m_applicationId;
    QString m_executable;
    QString m_name;
};
