#include "platform/ApplicationIdentity.h"

#include <QHash>

QString ApplicationIdentity::identify(const QString& windowClass, const QString& windowInstance)
{
    static const QHash<QString, QString> table{
        {QStringLiteral("google-chrome"), QStringLiteral("com.google.Chrome")},
        {QStringLiteral("chromium"), QStringLiteral("org.chromium.Chromium")},
        {QStringLiteral("chromium-browser"), QStringLiteral("org.chromium.Chromium")},
        {QStringLiteral("microsoft-edge"), QStringLiteral("com.microsoft.Edge")},
        {QStringLiteral("brave-browser"), QStringLiteral("com.brave.Browser")},
        {QStringLiteral("vivaldi-stable"), QStringLiteral("com.vivaldi.Vivaldi")},
        {QStringLiteral("firefox"), QStringLiteral("org.mozilla.firefox")},
        {QStringLiteral("firefox-esr"), QStringLiteral("org.mozilla.firefox")},
        {QStringLiteral("thunderbird"), QStringLiteral("org.mozilla.thunderbird")},
        {QStringLiteral("code"), QStringLiteral("com.microsoft.VSCode")},
        {QStringLiteral("slack"), QStringLiteral("com.tinyspeck.slackmacgap")},
        {QStringLiteral("discord"), QStringLiteral("com.hnc.Discord")},
        {QStringLiteral("obsidian"), QStringLiteral("md.obsidian")},
        {QStringLiteral("spotify"), QStringLiteral("com.spotify.client")},
        {QStringLiteral("zoom"), QStringLiteral("us.zoom.xos")},
        {QStringLiteral("teams-for-linux"), QStringLiteral("com.microsoft.teams")},
        {QStringLiteral("sublime_text"), QStringLiteral("com.sublimetext.4")},
        {QStringLiteral("jetbrains-idea"), QStringLiteral("com.jetbrains.intellij")},
        {QStringLiteral("jetbrains-pycharm"), QStringLiteral("com.jetbrains.pycharm")},
        {QStringLiteral("cursor"), QStringLiteral("com.todesktop.230313mzl4w4u92")},
        {QStringLiteral("windsurf"), QStringLiteral("com.exafunction.windsurf")},
        {QStringLiteral("gnome-terminal-server"), QStringLiteral("org.gnome.Terminal")},
        {QStringLiteral("konsole"), QStringLiteral("org.kde.konsole")},
        {QStringLiteral("signal"), QStringLiteral("org.whispersystems.signal-desktop")},
        {QStringLiteral("telegramdesktop"), QStringLiteral("org.telegram.desktop")},
        {QStringLiteral("claude"), QStringLiteral("com.anthropic.claudefordesktop")},
    };
    for (const QString& key : {windowClass.toLower(), windowInstance.toLower()}) {
        const auto it = table.constFind(key);
        if (it != table.constEnd())
            return *it;
    }
    QString own;
    for (const QChar c : (windowClass.isEmpty() ? windowInstance : windowClass).toLower()) {
        own.append((c.isLetterOrNumber() && c.unicode() < 128) || c == u'.' || c == u'-' ? c : QChar(u'-'));
    }
    return QStringLiteral("x11.") + (own.isEmpty() ? QStringLiteral("unknown") : own);
}
