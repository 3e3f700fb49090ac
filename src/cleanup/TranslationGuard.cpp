#include "cleanup/TranslationGuard.h"

#include "core/text/Regex.h"

namespace TranslationGuard {

namespace {

QStringList allMatches(const Regex& pattern, const QString& text)
{
    QStringList found;
    for (const auto& match : pattern.allMatches(text))
        found.append(match.captured(text));
    return found;
}

bool looksPortuguese(const QString& word)
{
    if (word.contains(QChar(0xE3)) || word.contains(QChar(0xF5)) || word.contains(QChar(0xE7)))
        return true;
    if (word.contains(QLatin1String("lh")) && !word.startsWith(QLatin1String("malhumor")))
        return true;
    if (portugueseWords().contains(word))
        return true;
    return word.endsWith(QLatin1String("agem")) || word.endsWith(QLatin1String("agens"));
}

} // namespace

const QSet<QString>& portugueseWords()
{
    static const QSet<QString> set{
        QStringLiteral("você"),     QStringLiteral("vocês"),   QStringLiteral("não"),    QStringLiteral("obrigado"),
        QStringLiteral("obrigada"), QStringLiteral("também"),  QStringLiteral("muito"),  QStringLiteral("muita"),
        QStringLiteral("muitos"),   QStringLiteral("muitas"),  QStringLiteral("uma"),    QStringLiteral("umas"),
        QStringLiteral("com"),      QStringLiteral("em"),      QStringLiteral("minha"),  QStringLiteral("minhas"),
        QStringLiteral("senhor"),   QStringLiteral("senhora"), QStringLiteral("nenhum"), QStringLiteral("nenhuma"),
        QStringLiteral("isso"),     QStringLiteral("então"),
    };
    return set;
}

QStringList words(const QString& text)
{
    static const Regex letters(QStringLiteral("[\\p{L}\\p{M}]+"));
    return allMatches(letters, text.normalized(QString::NormalizationForm_C).toLower());
}

QStringList portugueseMarkers(const QString& translation, const QString& source)
{
    const QStringList sourceWords = words(source);
    const QSet<QString> known(sourceWords.begin(), sourceWords.end());
    QStringList reported;
    for (const QString& word : words(translation)) {
        if (known.contains(word) || reported.contains(word))
            continue;
        if (looksPortuguese(word))
            reported.append(word);
    }
    return reported;
}

QStringList problems(const QString& translation, const QString& source, const TranslationLanguage& target)
{
    if (target.code != QLatin1String("gl"))
        return {};
    return portugueseMarkers(translation, source);
}

}
