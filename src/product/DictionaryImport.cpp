#include "product/DictionaryImport.h"

#include "core/text/TextUtils.h"

#include <QSet>

namespace DictionaryImport {

namespace {
constexpr qsizetype maximumEntryLength = 100;

// Composed before lower-casing: a decomposed spelling is the same entry.
QString keyOf(const QString& entry)
{
    return TextUtils::nfc(entry.trimmed()).toLower();
}
}

Result merge(const QStringList& existing, const QString& file)
{
    QString text = file;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    QSet<QString> known;
    for (const QString& term : existing)
        known.insert(keyOf(term));

    Result result;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#')))
            continue;
        for (const QString& piece : line.split(QLatin1Char(','))) {
            const QString entry = piece.trimmed();
            if (entry.isEmpty())
                continue;
            if (entry.size() > maximumEntryLength || entry.contains(QLatin1Char('<'))
                || entry.contains(QLatin1Char('>'))) {
                ++result.rejected;
                continue;
            }
            const QString key = keyOf(entry);
            if (known.contains(key)) {
                ++result.duplicates;
                continue;
            }
            known.insert(key);
            result.added.append(entry);
        }
    }
    return result;
}

QStringList detailSentences(const Result& result)
{
    QStringList sentences;
    if (result.duplicates > 0) {
        sentences.append(result.duplicates == 1 ? QStringLiteral("1 was already in your dictionary.")
                                                : QStringLiteral("%1 were already in your dictionary.").arg(result.duplicates));
    }
    if (result.rejected > 0) {
        sentences.append(
            result.rejected == 1 ? QStringLiteral("1 entry was skipped (over 100 characters or containing < or >).")
                                 : QStringLiteral("%1 entries were skipped (over 100 characters or containing < or >).")
                                       .arg(result.rejected));
    }
    return sentences;
}

QString summary(const Result& result, const QString& fileName, const std::function<QString(const QString&)>& localize)
{
    const qsizetype added = result.added.size();
    QStringList sentences;
    sentences.append(
        localize(added == 1 ? QStringLiteral("Added 1 term from ") + fileName + QStringLiteral(".")
                            : QStringLiteral("Added %1 terms from ").arg(added) + fileName + QStringLiteral(".")));
    for (const QString& sentence : detailSentences(result))
        sentences.append(localize(sentence));
    return sentences.join(QLatin1Char(' '));
}

}
