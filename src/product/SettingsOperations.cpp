// The working forms of the stored settings and the operations on them.
#include "product/Settings.h"

#include "core/store/DefaultsStore.h"
#include "product/ChineseVariant.h"
#include "product/DictionaryImport.h"
#include "product/Replacements.h"
#include "product/SecondaryTrigger.h"
#include "product/SettingsNeighbours.h"

#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString unreadableFile = QStringLiteral("That file could not be read.");
const QString fileTooLarge = QStringLiteral("That file is too large for a term list.");
const QString notUtf8 = QStringLiteral("Save the term list as UTF-8 text, then import it again.");

// Keeps the first of the entries that share a lower-case form.
QStringList withoutCaseRepeats(const QStringList& entries)
{
    QStringList kept;
    QSet<QString> seen;
    for (const QString& entry : entries) {
        const QString key = entry.toLower();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        kept.append(entry);
    }
    return kept;
}

// Reads at most limit bytes of a regular file. Absent when the path is not a
// regular file or the file cannot be opened or read.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 limit)
{
    const QByteArray encoded = QFile::encodeName(path);
    // O_NONBLOCK keeps a FIFO put in the file's place from blocking the open;
    // the type is checked on the opened descriptor, so it cannot be swapped
    // between the check and the read.
    const int fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat info { };
    std::optional<QByteArray> result;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        QByteArray bytes;
        bytes.resize(limit);
        qint64 total = 0;
        bool failed = false;
        while (total < limit) {
            const ssize_t got = ::read(fd, bytes.data() + total, static_cast<size_t>(limit - total));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                failed = true;
                break;
            }
            if (got == 0)
                break;
            total += got;
        }
        if (!failed) {
            bytes.resize(total);
            result = std::move(bytes);
        }
    }
    ::close(fd); // an error while closing a file only read changes nothing
    return result;
}

}

QStringList Settings::dictionaryTerms() const
{
    QStringList pieces;
    for (const QString& line : m_dictionaryText.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        for (const QString& piece : line.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString term = piece.trimmed();
            if (!term.isEmpty() && !term.contains(QLatin1Char('<')) && !term.contains(QLatin1Char('>')))
                pieces.append(term);
        }
    }
    return withoutCaseRepeats(pieces);
}

QList<Replacement> Settings::replacements() const
{
    return Replacements::parse(m_replacementsText);
}

QStringList Settings::keywordHints() const
{
    QStringList entries = dictionaryTerms();
    for (const Replacement& rule : replacements())
        entries.append(rule.written);
    entries.removeIf([](const QString& entry) { return entry.contains(QLatin1Char('\n')); });
    return withoutCaseRepeats(entries);
}

QStringList Settings::transcriptionLanguageCodes() const
{
    QStringList codes = m_dictationLanguages;
    const QString chinese = openAICode(m_chineseVariant);
    for (QString& code : codes) {
        if (code == QStringLiteral("zh"))
            code = chinese;
    }
    return codes;
}

QStringList Settings::dictationLanguageNames() const
{
    QStringList names;
    for (const QString& code : m_dictationLanguages) {
        if (const std::optional<QString> name = SettingsNeighbours::dictationLanguageEnglishName(code))
            names.append(*name);
    }
    return names;
}

std::vector<TriggerKey> Settings::activeTriggerKeys() const
{
    std::vector<TriggerKey> keys{m_triggerKey};
    if (const std::optional<TriggerKey> second = ::triggerKey(m_secondaryTrigger)) {
        if (second->rawValue() != m_triggerKey.rawValue())
            keys.push_back(*second);
    }
    return keys;
}

QString Settings::importDictionaryTerms(const QString& filePath, const std::function<QString(const QString&)>& localize)
{
    const std::optional<QByteArray> bytes = readRegularFile(filePath, DictionaryImport::maximumBytes + 1);
    if (!bytes)
        return unreadableFile;
    if (bytes->size() > DictionaryImport::maximumBytes)
        return fileTooLarge;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(*bytes);
    // A NUL never occurs in a text file: bytes that happen to decode are
    // still a binary file, and importing them would fill the dictionary with
    // garbage.
    if (decoder.hasError() || text.contains(QChar(0)))
        return notUtf8;

    const DictionaryImport::Result result = DictionaryImport::merge(dictionaryTerms(), text);
    if (!result.added.isEmpty()) {
        QString updated = m_dictionaryText;
        if (!updated.isEmpty() && !updated.endsWith(QLatin1Char('\n')))
            updated += QLatin1Char('\n');
        updated += result.added.join(QLatin1Char('\n'));
        setDictionaryText(updated);
    }
    return DictionaryImport::summary(result, QFileInfo(filePath).fileName(), localize);
}

void Settings::pinKeepUsageStatisticsDefault()
{
    if (!m_defaults->contains(QStringLiteral("keepUsageStatistics")))
        m_defaults->set(QStringLiteral("keepUsageStatistics"), m_keepUsageStatistics);
}
