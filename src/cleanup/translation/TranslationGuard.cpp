#include "cleanup/translation/TranslationGuard.h"

#include "cleanup/verification/RewriteVerification.h"
#include "core/text/Regex.h"

namespace TranslationGuard {

namespace {

QStringList allMatches(const Regex& pattern, const QString& text, int group = 0)
{
    QStringList found;
    for (const auto& match : pattern.allMatches(text))
        found.append(match.captured(text, group));
    return found;
}

// The co-official languages of Spain, where models most often change
// literal data while translating.
bool guardsValues(const TranslationLanguage& target)
{
    return target.code == QLatin1String("ca") || target.code == QLatin1String("gl")
        || target.code == QLatin1String("eu");
}

bool keepsDictionaryTerms(const QString& translation, const QString& source, const QStringList& dictionary)
{
    static const QString before = QStringLiteral("(?<![\\p{L}\\p{M}\\p{N}_])");
    static const QString after = QStringLiteral("(?![\\p{L}\\p{M}\\p{N}_])");
    for (const QString& term : dictionary) {
        if (term.isEmpty())
            continue;
        const QString escaped = Regex::escapedPattern(term);
        if (!Regex(before + escaped + after).contains(source))
            continue;
        // A word start is enough in the translation: Basque case endings
        // follow a literal without changing it ("NIFa").
        if (!Regex(before + escaped).contains(translation))
            return false;
    }
    return true;
}

// A quoted word is a reply keyword the reader must type back exactly, so it
// must survive untranslated and in its case.
bool keepsQuotedWords(const QString& translation, const QString& source)
{
    static const Regex quoted(QStringLiteral("[\u00AB\u201C\"]([\\p{L}\\p{M}\\p{N}_-]+)[\u00BB\u201D\"]"));
    static const Regex word(QStringLiteral("[\\p{L}\\p{M}\\p{N}_-]+"));
    const QStringList required = allMatches(quoted, source, 1);
    if (required.isEmpty())
        return true;
    const QStringList present = allMatches(word, translation);
    const QSet<QString> presentSet(present.begin(), present.end());
    for (const QString& keyword : required) {
        if (!presentSet.contains(keyword))
            return false;
    }
    return true;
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

bool preservesValues(const QString& translation, const QString& source, const TranslationLanguage& target,
                     const QStringList& dictionary)
{
    if (!guardsValues(target))
        return true;
    const auto numbers = RewriteVerification::numberDifferences(source, translation);
    if (!numbers.missing.isEmpty() || !numbers.added.isEmpty())
        return false;
    return keepsDictionaryTerms(translation, source, dictionary) && keepsQuotedWords(translation, source);
}

}
