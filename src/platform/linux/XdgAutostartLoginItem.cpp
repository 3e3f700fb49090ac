#include "platform/linux/XdgAutostartLoginItem.h"

#include "core/error/AppError.h"
#include "core/io/AtomicFile.h"

#include <QDir>
#include <QFile>

namespace {

// Desktop-entry Exec quoting: the path in double quotes with ", `, $ and \ escaped.
QString quotedExec(const QString& path)
{
    QString quoted;
    for (const QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // A literal % starts a field code in Exec.
    quoted.replace(u'%', QStringLiteral("%%"));
    return u'"' + quoted + u'"';
}

}

XdgAutostartLoginItem::XdgAutostartLoginItem(QString autostartFolder, QString applicationId, QString executable,
                                             QString name)
    : m_folder(std::move(autostartFolder))
    , m_applicationId(std::move(applicationId))
    , m_executable(std::move(executable))
    , m_name(std::move(name))
{
}

QString XdgAutostartLoginItem::defaultFolder()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart");
}

QString XdgAutostartLoginItem::entryPath() const
{
    return m_folder + u'/' + m_applicationId + QStringLiteral(".desktop");
}

QString XdgAutostartLoginItem::entryText() const
{
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\nTerminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(m_name, quotedExec(m_executable));
}

LoginItem::Status XdgAutostartLoginItem::status() const
{
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly))
        return Status::notRegistered;
    const QByteArray text = file.read(64 * 1024);
    for (const QByteArray& line : text.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed == "Hidden=true" || trimmed == "X-GNOME-Autostart-enabled=false")
            return Status::notRegistered;
    }
    return Status::enabled;
}

void XdgAutostartLoginItem::registerItem()
{
    AtomicFile::ensureDirectory(m_folder, 0700);
    AtomicFile::write(entryPath(), entryText().toUtf8(), 0644);
}

void XdgAutostartLoginItem::unregisterItem()
{
    QFile file(entryPath());
    if (file.exists() && !file.remove())
        throw AppError(QStringLiteral("LoginItem"), QStringLiteral("remove"),
                       QStringLiteral("autostart entry could not be removed: %1").arg(file.errorString()),
                       QStringLiteral("The start-at-login entry could not be removed."));
}
