#pragma once
// The options of `--transcribe file [options]`. Each may stand anywhere after
// the path; a value is the argument right after its flag, and the first
// occurrence wins.
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

struct TranscribeOptions {
    QString path;
    bool realtime = false; // --realtime
    // --inject-disconnect-after N: seconds of sent audio; a value that does
    // not read as a number means no injection.
    std::optional<double> injectDisconnectAfter;
    std::optional<QString> reportPath; // --report P
    bool retryRecovery = false; // --retry-recovery
    std::optional<QString> archiveRoot; // --archive-root DIR, as given

    static QString usage();
    // `arguments`: the words after the command word, the path first. A usage
    // error (no path, a flag without its value) comes back as its text.
    static std::variant<TranscribeOptions, QString> parse(const QStringList& arguments);

    // --archive-root, else the environment's VRL_ARCHIVE_ROOT, else empty
    // (the archive's own default root); a leading "~" becomes HOME.
    QString resolvedArchiveRoot(const QHash<QString, QString>& environment) const;
};
