// The grants on a Linux desktop: the session's accessibility bus and its
// switch, the sound server's inputs, and the settings program of the
// desktop that runs.
#include "platform/Permissions.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QProcess>
#include <QStandardPaths>
#include <array>

namespace {

constexpr int busTimeoutMs = 500;

QDBusMessage a11yBusCall(const QString& interface, const QString& method, const QVariantList& arguments)
{
    auto message = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                  interface, method);
    message.setArguments(arguments);
    return message;
}

bool accessibilityOn()
{
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected())
        return false;
    const QDBusMessage address = session.call(
        a11yBusCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"), {}), QDBus::Block, busTimeoutMs);
    if (address.type() != QDBusMessage::ReplyMessage || address.arguments().isEmpty()
        || address.arguments().constFirst().toString().isEmpty())
        return false;
    const QDBusMessage enabled
        = session.call(a11yBusCall(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                   {QStringLiteral("org.a11y.Status"), QStringLiteral("IsEnabled")}),
                       QDBus::Block, busTimeoutMs);
    if (enabled.type() != QDBusMessage::ReplyMessage || enabled.arguments().isEmpty())
        return false;
    return enabled.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

void switchAccessibilityOn()
{
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected())
        return;
    session.asyncCall(a11yBusCall(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                                  {QStringLiteral("org.a11y.Status"), QStringLiteral("IsEnabled"),
                                   QVariant::fromValue(QDBusVariant(true))}),
                      busTimeoutMs);
}

Permissions::MicrophoneStatus inputDeviceStatus()
{
    const auto sources = AudioInputSystem::shared()->sources();
    if (sources) {
        for (const AudioSourceInfo& source : *sources) {
            if (!source.isMonitor)
                return Permissions::MicrophoneStatus::authorised;
        }
    }
    // Nothing to record from: the sound settings are where that is mended.
    return Permissions::MicrophoneStatus::denied;
}

// The settings program of a desktop and its page for each pane (empty: the
// desktop has no page for it).
struct DesktopSettings {
    QStringView desktop; // as named in XDG_CURRENT_DESKTOP
    QStringView program;
    std::array<QStringView, 6> pages; // in the order of Permissions::Pane
};

constexpr std::array<DesktopSettings, 3> desktopSettings{{
    {u"GNOME", u"gnome-control-center", {u"universal-access", u"", u"sound", u"keyboard", u"applications", u"region"}},
    {u"KDE",
     u"systemsettings",
     {u"kcm_access", u"", u"kcm_pulseaudio", u"kcm_keyboard", u"kcm_autostart", u"kcm_regionandlang"}},
    {u"XFCE",
     u"",
     {u"xfce4-accessibility-settings", u"", u"pavucontrol", u"xfce4-keyboard-settings", u"xfce4-session-settings",
      u""}},
}};

void openSettings(Permissions::Pane pane)
{
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts);
    for (const DesktopSettings& settings : desktopSettings) {
        if (!desktops.contains(settings.desktop.toString(), Qt::CaseInsensitive))
            continue;
        const QString page = settings.pages[static_cast<std::size_t>(pane)].toString();
        if (page.isEmpty())
            return;
        // A desktop without a settings program of its own names a program per page.
        const QString program = settings.program.isEmpty() ? page : settings.program.toString();
        const QString path = QStandardPaths::findExecutable(program);
        if (path.isEmpty())
            return;
        QProcess::startDetached(path, settings.program.isEmpty() ? QStringList() : QStringList{page});
        return;
    }
}

}

Permissions::System Permissions::System::live()
{
    System system;
    system.accessibilityGranted = &accessibilityOn;
    system.requestAccessibility = &switchAccessibilityOn;
    system.microphoneStatus = &inputDeviceStatus;
    system.open = &openSettings;
    return system;
}
