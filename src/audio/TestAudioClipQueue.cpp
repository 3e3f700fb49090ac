#include "audio/TestAudioClipQueue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

TestAudioClipQueue::TestAudioClipQueue(TestAudioHook::Configuration configuration, LogFunction log)
    : m_configuration(std::move(configuration))
    , m_log(std::move(log))
{
}

std::optional<QString> TestAudioClipQueue::nextClipURL()
{
    bool decided = false;
    std::optional<QString> clip = fromControlFile(decided);
    if (decided)
        return clip;
    if (m_configuration.directory) {
        if ((clip = fromFolder()))
            return clip;
        if (!m_configuration.file) {
            m_log(QStringLiteral("test audio: folder queue is empty; delivering silence"));
            return std::nullopt;
        }
    }
    if (m_configuration.file)
        return m_configuration.file;
    m_log(QStringLiteral("test audio: no clip queued; delivering silence"));
    return std::nullopt;
}

// A control file that exists decides this capture, even when it names
// nothing: then the capture is silent and the folder is not consulted.
std::optional<QString> TestAudioClipQueue::fromControlFile(bool& decided)
{
    if (!m_configuration.control || !QFileInfo::exists(*m_configuration.control))
        return std::nullopt;
    decided = true;
    const QString control = *m_configuration.control;
    QString text;
    QFile file(control);
    if (file.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(file.readAll());
    file.close();
    QFile::remove(control);

    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty())
            continue;
        return TestAudioHook::standardPath(line, QFileInfo(control).absolutePath());
    }
    m_log(QStringLiteral("test audio: control file was empty; delivering silence"));
    return std::nullopt;
}

std::optional<QString> TestAudioClipQueue::fromFolder()
{
    const QDir folder(*m_configuration.directory);
    QStringList names = folder.entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString& name) {
                                   return name.startsWith(QLatin1Char('.'))
                                       || !name.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive);
                               }),
                names.end());
    std::sort(names.begin(), names.end()); // plain UTF-16 order, as the names sort
    for (const QString& name : names) {
        if (m_consumed.contains(name))
            continue;
        m_consumed.insert(name);
        return folder.filePath(name);
    }
    return std::nullopt;
}
