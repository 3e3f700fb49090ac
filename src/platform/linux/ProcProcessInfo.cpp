#include "platform/linux/ProcProcessInfo.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

QByteArray readSmall(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // /proc files report no size: read what is there, capped.
    return file.read(64 * 1024);
}

std::optional<qint64> bootTimeSeconds(const QString& procRoot)
{
    const QByteArray stat = readSmall(procRoot + QStringLiteral("/stat"));
    for (const QByteArray& line : stat.split('\n')) {
        if (line.startsWith("btime ")) {
            bool ok = false;
            const qint64 value = line.mid(6).trimmed().toLongLong(&ok);
            if (ok)
                return value;
        }
    }
    return std::nullopt;
}

}

std::optional<ProcProcessInfo> ProcProcessInfo::read(qint32 processID, const QString& procRoot)
{
    if (processID <= 0)
        return std::nullopt;
    const QString dir = QStringLiteral("%1/%2").arg(procRoot).arg(processID);
    const QByteArray stat = readSmall(dir + QStringLiteral("/stat"));
    // "pid (comm) state ppid ..." where comm may itself hold spaces and
    // parentheses: the fields go on after the last ')'.
    const qsizetype open = stat.indexOf('(');
    const qsizetype close = stat.lastIndexOf(')');
    if (open < 0 || close < open)
        return std::nullopt;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // state is field 3, ppid 4, starttime 22 of the line: here 0, 1 and 19.
    if (fields.size() < 20)
        return std::nullopt;
    ProcProcessInfo info;
    info.processID = processID;
    info.command = QString::fromUtf8(stat.mid(open + 1, close - open - 1));
    info.ended = fields[0] == "Z" || fields[0] == "X" || fields[0] == "x";
    info.parentProcessID = fields[1].toInt();
    bool ok = false;
    const qint64 startTicks = fields[19].toLongLong(&ok);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    const auto boot = bootTimeSeconds(procRoot);
    if (ok && boot && ticksPerSecond > 0)
        info.launchDate = QDateTime::fromMSecsSinceEpoch(*boot * 1000 + startTicks * 1000 / ticksPerSecond, Qt::UTC);
    info.executable = QFileInfo(dir + QStringLiteral("/exe")).symLinkTarget();
    return info;
}
