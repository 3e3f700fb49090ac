#include "net/SecretRedaction.h"

#include <QStringList>

namespace SecretRedaction {

namespace {

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-');
}

QStringList distinctWords(const QString& text)
{
    QStringList words;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        bool inWord = i < text.size() && isWordCharacter(text.at(i));
        if (inWord && start < 0)
            start = i;
        if (!inWord && start >= 0) {
            QString word = text.mid(start, i - start);
            if (!words.contains(word))
                words.append(word);
            start = -1;
        }
    }
    return words;
}

}

QString redact(const QString& text, const QString& secret)
{
    static const QString marker = QStringLiteral("[redacted]");
    if (secret.isEmpty())
        return text;
    QString result = text;
    result.replace(secret, marker);
    for (const QString& word : distinctWords(result)) {
        if (word.size() > 7 && secret.contains(word))
            result.replace(word, marker);
    }
    return result;
}

}
