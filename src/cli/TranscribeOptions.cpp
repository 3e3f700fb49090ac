#include "cli/TranscribeOptions.h"

#include <cmath>

using namespace Qt::StringLiterals;

QString TranscribeOptions::usage()
{
    return u"usage: --transcribe file.wav [--realtime] [--inject-disconnect-after SECONDS] [--report JSON_PATH] "
           u"[--retry-recovery] [--archive-root DIR]"_s;
}

std::variant<TranscribeOptions, QString> TranscribeOptions::parse(const QStringList& arguments)
{
    if (arguments.isEmpty() || arguments.first().isEmpty())
        return usage();
    TranscribeOptions options;
    options.path = arguments.first();
    const QStringList rest = arguments.mid(1);
    // The value after the first occurrence of a flag; a flag at the end has none.
    auto valueOf = [&](const QString& flag) -> std::variant<std::monostate, QString, std::nullopt_t> {
        const qsizetype at = rest.indexOf(flag);
        if (at < 0)
            return std::monostate{};
        if (at + 1 >= rest.size())
            return std::nullopt;
        return rest[at + 1];
    };
    for (const QString& flag : {u"--inject-disconnect-after"_s, u"--report"_s, u"--archive-root"_s}) {
        const auto value = valueOf(flag);
        if (std::holds_alternative<std::nullopt_t>(value))
            return usage() + u"\n"_s + flag + u" needs a value."_s;
        if (!std::holds_alternative<QString>(value))
            continue;
        const QString& text = std::get<QString>(value);
        if (flag == u"--inject-disconnect-after") {
            bool ok = false;
            const double seconds = text.toDouble(&ok);
            if (ok && std::isfinite(seconds))
                options.injectDisconnectAfter = seconds;
        } else if (flag == u"--report") {
            options.reportPath = text;
        } else {
            options.archiveRoot = text;
        }
    }
    options.realtime = rest.contains(u"--realtime"_s);
    options.retryRecovery = rest.contains(u"--retry-recovery"_s);
    return options;
}

QString TranscribeOptions::resolvedArchiveRoot(const QHash<QString, QString>& environment) const
{
    QString root = archiveRoot.value_or(environment.value(u"VRL_ARCHIVE_ROOT"_s));
    if (root.startsWith(u'~') && (root.size() == 1 || root[1] == u'/'))
        root = environment.value(u"HOME"_s) + root.mid(1);
    return root;
}
